// Candidates already seen in the current read, with what became of them.
// The finder reaches many quadrilaterals more than once (other hypotheses,
// neighbouring scan lines), and within one read the outcome of a candidate
// depends on nothing but its corners, its polarity, the image and the
// settings.
#pragma once

#include <cstdlib>
#include <vector>

#include "../location/Candidate.h"

namespace dm::reader {

// What identifies a candidate: corners, polarity and the settings that
// decide its sampling.
struct CandidateKey {
    static constexpr int kSettings = 9;
    CPoint Corners[4] = {};
    int Polarity = 0;
    int Settings[kSettings] = {};
};

template <class Value>
class CandidateMemory {
public:
    // Keeps up to `capacity` candidates; corners within `tolerance` pixels
    // count as the same. When full, the oldest is forgotten if
    // `forgetOldest`, else nothing more is kept.
    CandidateMemory(int capacity, int tolerance, bool forgetOldest)
        : capacity(capacity), tolerance(tolerance), forgetOldest(forgetOldest)
    {
    }

    void Clear()
    {
        entries.clear();
        next = 0;
    }
    bool Full() const { return static_cast<int>(entries.size()) >= capacity; }

    const Value* Find(const CandidateKey& key) const
    {
        for (const Entry& e : entries)
            if (Same(e.key, key))
                return &e.value;
        return nullptr;
    }

    void Remember(const CandidateKey& key, const Value& value)
    {
        if (!Full()) {
            entries.push_back({key, value});
            return;
        }
        if (!forgetOldest)
            return;
        entries[static_cast<size_t>(next)] = {key, value};
        next = (next + 1) % capacity;
    }

    int Count() const { return static_cast<int>(entries.size()); }

private:
    struct Entry {
        CandidateKey key;
        Value value;
    };

    bool Same(const CandidateKey& a, const CandidateKey& b) const
    {
        if (a.Polarity != b.Polarity)
            return false;
        for (int i = 0; i < CandidateKey::kSettings; ++i)
            if (a.Settings[i] != b.Settings[i])
                return false;
        for (int k = 0; k < 4; ++k)
            if (std::llabs(static_cast<long long>(a.Corners[k].x) - b.Corners[k].x) > tolerance ||
                std::llabs(static_cast<long long>(a.Corners[k].y) - b.Corners[k].y) > tolerance)
                return false;
        return true;
    }

    int capacity;
    int tolerance;
    bool forgetOldest;
    std::vector<Entry> entries;
    int next = 0;  // entry to overwrite when full
};

}  // namespace dm::reader
