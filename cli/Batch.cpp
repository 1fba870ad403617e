/*
 * Reads the items either on the calling thread alone or on a pool of workers. Each worker has its
 * own Reader and claims the next index from a shared atomic counter. Results land in per-index
 * optional slots under a mutex. The calling thread waits for slot i, delivers it, frees it and
 * moves to i + 1, so delivery keeps the input order. A false from deliver sets stopped, after
 * which no worker starts a new item.
 */
#include "Batch.h"

#include "ReadFile.h"
#include "Reader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using dorvane::FileResult;

void ReadAll(const std::vector<InputItem>& items, const dorvane::ReadOptions& options, int threads,
             dorvane::PixelBudget* budget, const std::function<bool(size_t, const FileResult&)>& deliver)
{
    // The thread count is clamped to between 1 and the number of items: 8 threads for 3 items give
    // 3. An empty list gives 1, and the loop below then does nothing.
    threads = std::max(1, std::min<int>(threads, static_cast<int>(items.size())));
    if (threads == 1) {
        dorvane::Reader reader;
        for (size_t i = 0; i < items.size(); ++i)
            if (!deliver(i, ReadItem(reader, items[i], options, budget)))
                return;
        return;
    }

    std::vector<std::optional<FileResult>> results(items.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            dorvane::Reader reader;
            // Stopped is checked only before an item is claimed. An item already being read is
            // still finished and stored, but it is no longer delivered.
            for (size_t i = next++; i < items.size() && !stopped; i = next++) {
                FileResult outcome = ReadItem(reader, items[i], options, budget);
                {
                    const std::lock_guard lock(mutex);
                    results[i] = std::move(outcome);
                }
                ready.notify_one();
            }
        });
    }
    // Deliver in order as soon as each next result is there; finished results
    // are released after delivery to keep memory flat over long batches.
    for (size_t i = 0; i < items.size(); ++i) {
        std::unique_lock lock(mutex);
        // The predicate covers wake-ups meant for other slots, since each worker notifies after
        // storing any index.
        ready.wait(lock, [&] { return results[i].has_value(); });
        const FileResult outcome = std::move(*results[i]);
        results[i].reset();
        lock.unlock();
        if (!deliver(i, outcome)) {
            stopped = true;
            break;
        }
    }
    // Workers refer to locals of this function (items, results, the mutex), so all of them must be
    // joined before returning.
    for (std::thread& worker : workers)
        worker.join();
}
