// dmread's corners are where other readers put the symbol: picture
// coordinates with y down from the top row, whatever attempt read it. The
// reference is zxing-cpp's command-line reader (Debian's zxing-cpp-tools),
// run as a black box; the test is skipped without it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "cli/PictureFiles.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

namespace {

struct Corner {
    double x;
    double y;
};

// ZXingReader's "Position:   32x92 136x32 195x135 92x195" line; empty when it read nothing.
std::vector<Corner> PeerCorners(const QString& zxing, const QString& path)
{
    const DmreadRun run = RunProgram(zxing, {"-format", "DataMatrix", path});
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Position:\s+(-?\d+)x(-?\d+) (-?\d+)x(-?\d+) (-?\d+)x(-?\d+) (-?\d+)x(-?\d+))")
            .match(QString::fromUtf8(run.out));
    std::vector<Corner> corners;
    if (m.hasMatch())
        for (int k = 0; k < 4; ++k)
            corners.push_back({m.captured(1 + 2 * k).toDouble(), m.captured(2 + 2 * k).toDouble()});
    return corners;
}

// Each of dmread's corners has a corner of the peer's within `tolerance`
// pixels along each axis (the two readers name the corners in different orders).
void ExpectSameCorners(const nlohmann::json& ours, const std::vector<Corner>& peer, double tolerance,
                       const std::string& what)
{
    ASSERT_EQ(peer.size(), 4u) << what;
    for (int k = 0; k < 4; ++k) {
        const double x = ours[k][0].get<double>();
        const double y = ours[k][1].get<double>();
        bool near = false;
        for (const Corner& c : peer)
            near = near || (std::abs(c.x - x) <= tolerance && std::abs(c.y - y) <= tolerance);
        std::string peerText;
        for (const Corner& c : peer)
            peerText += " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        EXPECT_TRUE(near) << what << ": corner " << k << " (" << x << ", " << y << "); the peer's:" << peerText;
    }
}

QImage Rendered(const std::string& text, double module, double degrees, int width, int height, double cx, double cy)
{
    dmtest::RenderOptions o;
    o.moduleSize = module;
    o.rotationDegrees = degrees;
    o.width = width;
    o.height = height;
    o.centre = dmtest::Point2{cx, cy};
    const dmtest::RenderedSymbol r = dmtest::RenderSymbol(dmtest::BuildAsciiSymbol(text).modules, o);
    QImage image(r.pixels.width, r.pixels.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(r.pixels.bytes.data() + static_cast<size_t>(y) * r.pixels.stride, image.width(), image.scanLine(y));
    return image;
}

}  // namespace

TEST(DmreadPositions, CornersAreWhereZxingPutsThem)
{
    const QString zxing = QStandardPaths::findExecutable("ZXingReader");
    if (zxing.isEmpty())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
    TempDir dir;
    QStringList pictures;
    for (const QFileInfo& f : QDir(QStringLiteral(DORVANE_SOURCE_DIR "/examples")).entryInfoList({"*.png", "*.jpg", "*.bmp"}))
        pictures << f.filePath();
    // Rendered: off centre in wide pictures, turned; and modules too small for
    // the first attempt, read enlarged with --try-harder.
    struct Scene { double module, degrees; int width, height; double cx, cy; };
    const Scene scenes[] = {{6, 0, 400, 240, 100, 160}, {8, 60, 360, 300, 200, 150}, {7, 45, 300, 420, 150, 250},
                            {4, 180, 320, 320, 170, 150}, {2.2, 0, 160, 120, 70, 60}};
    int n = 0;
    for (const Scene& s : scenes)
        pictures << dir.Write(QStringLiteral("scene%1.png").arg(n++),
                              Encoded(Rendered("POSITION 1234", s.module, s.degrees, s.width, s.height, s.cx, s.cy), "PNG"));
    const QString tiny = pictures.last();
    int compared = 0;
    for (const QString& path : pictures) {
        const std::vector<Corner> peer = PeerCorners(zxing, path);
        if (peer.empty())
            continue;     // the peer does not read it (light on dark, with Debian's version)
        // The classic chain reads the smallest modules only enlarged.
        const QStringList effort = path == tiny ? QStringList{"--effort", "0"} : QStringList{};
        const DmreadRun run = RunDmread(QStringList{"--json", "--try-harder", path} + effort);
        ASSERT_EQ(run.exitCode, 0) << path.toStdString() << run.err.toStdString();
        const auto j = nlohmann::json::parse(run.out.split('\n').first().toStdString());
        // Within a pixel; read enlarged, the classic chain's own estimate of the
        // dashed corner on 2-pixel modules is good to about a module and a half.
        const bool enlarged = j["attempt"] != "as given";
        ExpectSameCorners(j["corners"], peer, enlarged ? 3.0 : 1.0,
                          path.toStdString() + " (" + j["attempt"].get<std::string>() + ")");
        if (path == tiny) {
            EXPECT_NE(j["attempt"], "as given");
        }
        ++compared;
    }
    EXPECT_EQ(compared, 10) << "pictures both readers read";
}
