// The view: loading, the window/image mapping, region editing with the
// mouse, drawing, Zoom X2 and the grid toggle.
#include <cstring>

#include <QAction>
#include <QMouseEvent>
#include <QTest>

#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "FakePrompts.h"
#include "DibDisplay.h"
#include "FileFilters.h"
#include "RoiEditing.h"
#include "TestImages.h"
#include "ViewMapping.h"

namespace {

// Formats a region as "(left, top, right, bottom)", so a failed QCOMPARE prints all four edges as
// text rather than comparing CRect members one by one.
QString Rect(const CRect& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

// A view on its own, sized so one window pixel is one image pixel.
struct Fixture {
    // Declared before the view because members are built in declaration order and the view is
    // constructed with this document's address.
    CDorvaneDoc doc;
    CDorvaneView view{&doc};
    TestImages images;

    // Names the file "WxH.png", so the document title after loading is that name, e.g.
    // "640x480.png"; the grey level is the TestImages default of 200, which the drawing tests look
    // for on screen.
    void Load(int width, int height)
    {
        view.resize(width, height);
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("%1x%2.png").arg(width).arg(height),
                                                width, height)),
                 0);
    }
    // Sends a mouse event at the window point of image point p.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
    {
        // Test points are given in image coordinates and mapped with the current window size,
        // image size and mirror flag, so the same image point hits the same spot however the
        // picture is scaled or mirrored.
        const QPointF at = ImageToWindow(view.size(), QSize(view.m_image.width, view.m_image.height),
                                         view.m_mirror != 0)
                               .map(QPointF(p));
        // A move has no button that changed, while a press or release names the left button; the
        // buttons argument carries what is held, so a drag is a move with Qt::LeftButton held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // sendEvent delivers at once, so the view's hit code, drag mode and region can be checked
        // on the very next line.
        QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
};

}  // namespace

// Each private slot runs as one test; a slot ending in _data fills the rows that QFETCH reads in
// the slot of the same name.
class ViewTest : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        Fixture f;
        const CDorvaneView& v = f.view;
        // The two lists pair up position by position, e.g. module size 6, edge threshold 20,
        // adaptive 50, timeout 1000, a 1 x 1 grid and zoom 1.
        QCOMPARE(QList<int>({v.m_disableEcc, v.m_zoomImage, v.m_columns, v.m_moduleSize, v.m_gap,
                             v.m_rows, v.m_edgeThreshold, v.m_adaptive, v.m_timeout,
                             v.m_straightness, v.m_mirror, v.m_found, v.m_showGrid, v.m_gridRows,
                             v.m_gridCols, v.m_dragMode, v.m_hitCode, v.m_zoom}),
                 QList<int>({0, 0, 0, 6, 0, 0, 20, 50, 1000, 0, 0, 0, 0, 1, 1, 0, 0, 1}));
        // The starting region is larger than any image; loading clamps it to the picture, as the
        // next test shows with (0, 0, 639, 479).
        QCOMPARE(Rect(v.m_roi), QStringLiteral("(0, 0, 999999, 999999)"));
        QCOMPARE(v.m_csvName, QStringLiteral("ReadResults.csv"));
        QVERIFY(v.m_image.IsEmpty());
    }

    // Clamping gives right = width - 1 and bottom = height - 1; a load also sets zoom back to 1
    // and clears the found flag.
    void loadClampsTheRegionAndResetsZoom()
    {
        Fixture f;
        f.Load(640, 480);
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(0, 0, 639, 479)"));
        QCOMPARE(f.doc.GetTitle(), QStringLiteral("640x480.png"));

        // Zoom is raised before the second load so that the load's reset to 1 can be seen.
        f.view.ZoomX2();
        QCOMPARE(f.view.m_zoom, 2);
        f.view.m_roi = {400, 10, 600, 100};
        f.view.m_found = 1;
        f.Load(320, 200);
        // right is clamped to 319, then left (400) is not below it and becomes 0
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(0, 10, 319, 100)"));
        QCOMPARE(f.view.m_zoom, 1);
        QCOMPARE(f.view.m_found, 0);
        QCOMPARE(f.view.m_image.width, 320);
    }

    void failedLoadLeavesNoImageAndSaysSo()
    {
        Fixture f;
        f.Load(50, 40);
        f.view.m_roi = {1, 2, 30, 20};
        f.view.m_zoom = 2;
        f.view.m_found = 1;
        FakePrompts prompts;
        // The file has a .png name but no image inside, so the failure comes from the image reader
        // and not from the extension; the message is compared word for word.
        prompts.openFileAnswers << f.images.NotAnImage(QStringLiteral("notes.png"));
        f.view.OnFileOpen();
        QVERIFY(f.view.m_image.IsEmpty());
        QCOMPARE(f.doc.GetTitle(), QStringLiteral("Invalid Image"));
        QCOMPARE(prompts.messages, QStringList{"Load image failed:\n80004005 - Unspecified error"});
        // Region, zoom and found flag stay as they were.
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(1, 2, 30, 20)"));
        QCOMPARE(f.view.m_zoom, 2);
        QCOMPARE(f.view.m_found, 1);
        // The open dialog offered every readable format, all of them first.
        QVERIFY(prompts.openFilters.value(0).startsWith(QStringLiteral("All Image Files (")));
        QVERIFY(prompts.openFilters.value(0).contains(QStringLiteral("*.png")));

        // An empty answer from the open prompt acts as cancel; the count staying at one shows that
        // no new message was shown.
        prompts.openFileAnswers << QString();  // cancelled: nothing happens
        f.view.OnFileOpen();
        QCOMPARE(prompts.messages.size(), 1);
    }

    void displayKeepsEveryDepthsColours_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QByteArray>("topLeft");  // the pixel's bytes as stored
        QTest::addColumn<QRgb>("colour");
        // Indexed depths use the colour table: entry 1 is (blue 30, green 20, red 10).
        QTest::newRow("1 bit") << 1 << false << QByteArray("\x80", 1) << qRgb(10, 20, 30);
        QTest::newRow("4 bits") << 4 << false << QByteArray("\x10", 1) << qRgb(10, 20, 30);
        QTest::newRow("8 bits") << 8 << false << QByteArray("\x01", 1) << qRgb(10, 20, 30);
        // The two bytes are little-endian 0x7c1f: red in bits 14 to 10 is all ones, green in bits
        // 9 to 5 is zero and blue in bits 4 to 0 is all ones, hence magenta.
        QTest::newRow("16 bits 5-5-5") << 16 << false << QByteArray("\x1f\x7c", 2) << qRgb(255, 0, 255);
        // Pixels are stored blue, green, red, so bytes 03 02 01 read as red 1, green 2, blue 3.
        QTest::newRow("24 bits") << 24 << false << QByteArray("\x03\x02\x01", 3) << qRgb(1, 2, 3);
        // Without alpha the fourth byte (zero here) is ignored and the pixel is opaque, as qRgb
        // implies; the next row keeps 0x80 because hasAlpha is set.
        QTest::newRow("32 bits") << 32 << false << QByteArray("\x03\x02\x01\x00", 4) << qRgb(1, 2, 3);
        QTest::newRow("32 bits alpha") << 32 << true << QByteArray("\x03\x02\x01\x80", 4)
                                       << qRgba(1, 2, 3, 0x80);
    }
    void displayKeepsEveryDepthsColours()
    {
        QFETCH(int, depth);
        QFETCH(bool, alpha);
        QFETCH(QByteArray, topLeft);
        QFETCH(QRgb, colour);
        dorvane::DibImage dib;
        QVERIFY(dib.Create(3, 2, depth));
        dib.hasAlpha = alpha;
        // Only indexed depths carry a colour table, so the entry is filled only for 8 bits or
        // fewer.
        if (depth <= 8)
            dib.colourTable[1] = {30, 20, 10, 0};
        // Only the first bytes of row 0 are written; every other pixel stays zero, which the
        // lower-row check relies on.
        std::memcpy(dib.Row(0), topLeft.constData(), size_t(topLeft.size()));
        const QImage shown = DibToQImage(dib);
        QCOMPARE(shown.size(), QSize(3, 2));
        QCOMPARE(shown.pixel(0, 0), colour);
        QCOMPARE(qRed(shown.pixel(0, 1)), 0);  // rows in picture order: the lower row is zero
    }

    void imageToWindowMapping_data()
    {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QPoint>("image");
        QTest::addColumn<QPointF>("window");
        // 200 x 100 image in a 400 x 300 client area: shown 400 x 200 at its
        // own aspect ratio, 50 pixels of ground above and below.
        QTest::newRow("origin") << false << QPoint(0, 0) << QPointF(0, 250);
        QTest::newRow("far corner") << false << QPoint(200, 100) << QPointF(400, 50);
        QTest::newRow("inside") << false << QPoint(50, 25) << QPointF(100, 200);
        // Mirroring flips x as 400 - 2 * x, so image x 0 lands at window x 400 and x 50 at 300.
        QTest::newRow("mirrored origin") << true << QPoint(0, 0) << QPointF(400, 250);
        QTest::newRow("mirrored inside") << true << QPoint(50, 25) << QPointF(300, 200);
    }
    void imageToWindowMapping()
    {
        QFETCH(bool, mirror);
        QFETCH(QPoint, image);
        QFETCH(QPointF, window);
        QCOMPARE(ImageToWindow(QSize(400, 300), QSize(200, 100), mirror).map(QPointF(image)),
                 window);
    }

    void windowToImageMapping_data()
    {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<QPoint>("image");
        QTest::newRow("bottom left") << false << QPoint(0, 250) << QPoint(0, 0);
        QTest::newRow("top right") << false << QPoint(400, 50) << QPoint(200, 100);
        // Inverse of the scale: x 102 / 2 = 51 and y (250 - 202) / 2 = 24.
        QTest::newRow("inside") << false << QPoint(102, 202) << QPoint(51, 24);
        // Points outside the shown picture are not clamped: y (250 - 10) / 2 = 120 lies beyond the
        // image height of 100.
        QTest::newRow("on the ground above") << false << QPoint(10, 10) << QPoint(5, 120);
        QTest::newRow("mirrored left edge") << true << QPoint(0, 250) << QPoint(200, 0);
        QTest::newRow("mirrored right edge") << true << QPoint(400, 50) << QPoint(0, 100);
        // Mirrored inverse: x (400 - 100) / 2 = 150 and y (250 - 200) / 2 = 25.
        QTest::newRow("mirrored inside") << true << QPoint(100, 200) << QPoint(150, 25);
    }
    void windowToImageMapping()
    {
        QFETCH(bool, mirror);
        QFETCH(QPoint, window);
        QFETCH(QPoint, image);
        QCOMPARE(WindowToImage(window, QSize(400, 300), QSize(200, 100), mirror), image);
    }

    void hitCodesAndCursors_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("cursor");
        // Codes are bits, 1 left, 2 right, 4 top and 8 bottom, so a corner is the OR of its two
        // edges and 16 means inside; the grip reaches 4 pixels from an edge, so 97 and 104 grip
        // the left edge at 100 while 95 does not.
        QTest::newRow("left edge") << QPoint(97, 150) << 1 << int(Qt::SizeHorCursor);
        QTest::newRow("right edge") << QPoint(203, 150) << 2 << int(Qt::SizeHorCursor);
        QTest::newRow("top edge") << QPoint(150, 104) << 4 << int(Qt::SizeVerCursor);
        QTest::newRow("bottom edge") << QPoint(150, 196) << 8 << int(Qt::SizeVerCursor);
        // Image y grows upward, so the region's top at y 100 lies lower on screen; left-top (code
        // 5) and right-bottom (code 10) are therefore the screen's bottom-left and top-right
        // corners and take the / shaped diagonal cursor.
        QTest::newRow("left top") << QPoint(98, 96) << 5 << int(Qt::SizeBDiagCursor);
        QTest::newRow("right bottom") << QPoint(200, 200) << 10 << int(Qt::SizeBDiagCursor);
        QTest::newRow("right top") << QPoint(202, 99) << 6 << int(Qt::SizeFDiagCursor);
        QTest::newRow("left bottom") << QPoint(100, 203) << 9 << int(Qt::SizeFDiagCursor);
        QTest::newRow("inside") << QPoint(150, 150) << 16 << int(Qt::SizeAllCursor);
        QTest::newRow("below") << QPoint(150, 205) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("left of grip") << QPoint(95, 150) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("grip is 4 each way") << QPoint(104, 150) << 1 << int(Qt::SizeHorCursor);
    }
    void hitCodesAndCursors()
    {
        QFETCH(QPoint, point);
        QFETCH(int, code);
        QFETCH(int, cursor);
        const CRect roi = {100, 100, 200, 200};
        QCOMPARE(HitCode(roi, point), code);
        QCOMPARE(int(CursorForHitCode(code)), cursor);
    }

    void mouseMoveShowsTheCursor()
    {
        Fixture f;
        f.Load(300, 300);
        f.view.m_roi = {100, 100, 200, 200};
        // (98, 96) is 2 from the left edge and 4 from the top edge, both within the grip, so the
        // code is 1 | 4 = 5.
        f.Mouse(QEvent::MouseMove, QPoint(98, 96), Qt::NoButton);
        QCOMPARE(f.view.m_hitCode, 5);
        QCOMPARE(f.view.cursor().shape(), Qt::SizeBDiagCursor);
        // The last point is kept in image coordinates; a following drag measures its movement from
        // it.
        QCOMPARE(f.view.m_lastPoint, QPoint(98, 96));
    }

    void draggingAnEdgeAndTheRegion()
    {
        Fixture f;
        f.Load(300, 200);
        f.view.m_roi = {100, 50, 200, 150};
        // Left edge dragged past the right edge: the two swap places and the
        // drag goes on with the right edge, so the region stays the right way
        // round and can be grabbed again.
        f.Mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
        f.Mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        QCOMPARE(f.view.m_dragMode, 1);
        // An edge drag uses only the x of the point for a side edge; the y of 20 leaves top and
        // bottom alone.
        f.Mouse(QEvent::MouseMove, QPoint(250, 20), Qt::LeftButton);
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(200, 50, 250, 150)"));
        QCOMPARE(f.view.m_dragMode, 2);
        f.Mouse(QEvent::MouseMove, QPoint(230, 20), Qt::LeftButton);
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(200, 50, 230, 150)"));
        f.Mouse(QEvent::MouseButtonRelease, QPoint(230, 20), Qt::NoButton);
        QCOMPARE(f.view.m_dragMode, 0);
        // After release a move without a button only updates the hit code and leaves the region as
        // it is.
        f.Mouse(QEvent::MouseMove, QPoint(10, 10), Qt::NoButton);
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(200, 50, 230, 150)"));
        f.Mouse(QEvent::MouseMove, QPoint(230, 100), Qt::NoButton);
        QCOMPARE(f.view.m_hitCode, 2);  // the new right edge grips

        // Moving: each axis moves only while the region stays inside.
        f.view.m_roi = {100, 50, 200, 150};
        f.Mouse(QEvent::MouseMove, QPoint(150, 100), Qt::NoButton);
        f.Mouse(QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton);
        QCOMPARE(f.view.m_dragMode, 16);
        // Movement is taken from the last point: (150, 100) to (160, 90) is +10, -10, applied to
        // all four edges.
        f.Mouse(QEvent::MouseMove, QPoint(160, 90), Qt::LeftButton);
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(110, 40, 210, 140)"));
        f.Mouse(QEvent::MouseMove, QPoint(60, 85), Qt::LeftButton);  // left would be 10
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(10, 35, 110, 135)"));
        f.Mouse(QEvent::MouseMove, QPoint(50, 80), Qt::LeftButton);  // left would be 0: x stays
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(10, 30, 110, 130)"));
        // The step from the last point is 0 in x and +80 in y; bottom 130 + 80 = 210 exceeds the
        // height of 200, so y stays.
        f.Mouse(QEvent::MouseMove, QPoint(50, 160), Qt::LeftButton);  // bottom would be 210 > H
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(10, 30, 110, 130)"));
        f.Mouse(QEvent::MouseButtonRelease, QPoint(50, 160), Qt::NoButton);
    }

    void dragRoiLimits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("roi");
        QTest::addColumn<int>("modeAfter");
        // From (10, 10, 20, 20) in a 100 x 50 image, the last point (15, 15).
        QTest::newRow("right edge") << 2 << QPoint(40, 0) << "(10, 10, 40, 20)" << 2;
        // Mode 9 is left | bottom, so left takes x 3 and bottom takes y 44.
        QTest::newRow("corner 9") << 9 << QPoint(3, 44) << "(3, 10, 20, 44)" << 9;
        QTest::newRow("move") << 16 << QPoint(20, 20) << "(15, 15, 25, 25)" << 16;
        // A step of -10 would bring left to 0, which is refused; the +5 in y is still applied.
        QTest::newRow("move to x 0") << 16 << QPoint(5, 20) << "(10, 15, 20, 25)" << 16;
        // Right must stay below the width: a step of 80 gives right 100 = W and is refused, while
        // 79 gives 99 and is kept.
        QTest::newRow("move to right W") << 16 << QPoint(95, 15) << "(10, 10, 20, 20)" << 16;
        QTest::newRow("move to right W-1") << 16 << QPoint(94, 15) << "(89, 10, 99, 20)" << 16;
        QTest::newRow("move to top 0") << 16 << QPoint(15, 5) << "(10, 10, 20, 20)" << 16;
        // Across the opposite edge: the region is put the right way round.
        QTest::newRow("left past right") << 1 << QPoint(30, 0) << "(20, 10, 30, 20)" << 2;
        // Bottom dragged to 2, above top 10: the two swap, giving top 2 and bottom 10, and the
        // mode turns from 8 (bottom) to 4 (top).
        QTest::newRow("bottom past top") << 8 << QPoint(0, 2) << "(10, 2, 20, 10)" << 4;
        // Both the left and top edges pass their opposites, so both pairs swap and mode 5 becomes
        // 2 | 8 = 10.
        QTest::newRow("corner 5 past both") << 5 << QPoint(25, 30) << "(20, 20, 25, 30)" << 10;
        // Right reaching exactly the left edge is not past it: no swap, a zero-width region, and
        // mode 6 stays.
        QTest::newRow("corner 6 onto left") << 6 << QPoint(10, 15) << "(10, 15, 10, 20)" << 6;
    }
    void dragRoiLimits()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, to);
        QFETCH(QString, roi);
        QFETCH(int, modeAfter);
        CRect r = {10, 10, 20, 20};
        DragRoi(r, mode, to, QPoint(15, 15), QSize(100, 50));
        QCOMPARE(Rect(r), roi);
        QCOMPARE(mode, modeAfter);
    }

    void drawsTheRegionInGreenWhereTheMappingSays()
    {
        // 100 x 50 in 300 x 200 scales by 3 to 300 x 150, leaving 25 pixels of ground above and
        // below.
        for (bool mirror : {false, true}) {
            Fixture f;
            f.Load(100, 50);
            f.view.resize(300, 200);
            f.view.m_mirror = mirror;
            f.view.m_roi = {20, 10, 60, 40};
            const QImage shot = f.view.grab().toImage();
            const QTransform map = OverlayToWindow(f.view.size(), QSize(100, 50), mirror);
            // Searches a 5 x 5 patch so the check does not depend on exactly which pixel the pen
            // rounds to.
            auto greenNear = [&shot](QPointF at) {
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (shot.pixel(int(at.x()) + dx, int(at.y()) + dy) == qRgb(0, 255, 0))
                            return true;
                return false;
            };
            QVERIFY(greenNear(map.map(QPointF(20, 25))));   // left side
            QVERIFY(greenNear(map.map(QPointF(60, 25))));   // right side
            QVERIFY(greenNear(map.map(QPointF(40, 10))));   // top side (bottom on screen)
            QVERIFY(greenNear(map.map(QPointF(40, 40))));   // bottom side
            QVERIFY(!greenNear(map.map(QPointF(40, 25))));  // not inside
            // The inside keeps the picture's grey of 200 set by Load; the region is drawn as an
            // outline only.
            QCOMPARE(shot.pixel(map.map(QPointF(40, 25)).toPoint()), qRgb(200, 200, 200));
        }
    }

    void drawsOutlineAndGridOnlyWhenFound()
    {
        Fixture f;
        f.Load(100, 100);
        f.view.resize(100, 100);
        f.view.m_roi = {0, 0, 99, 99};
        f.view.m_corners[0] = {20, 80};
        f.view.m_corners[1] = {20, 20};
        f.view.m_corners[2] = {80, 20};
        f.view.m_corners[3] = {80, 80};
        f.view.m_gridRows = 2;
        f.view.m_gridCols = 2;
        f.view.m_showGrid = 1;
        // Each call grabs a fresh picture, so a member changed just before is painted anew.
        auto redAt = [&f](int x, int y) {
            const QImage shot = f.view.grab().toImage();
            const QPoint w = OverlayToWindow(f.view.size(), QSize(100, 100), false)
                                 .map(QPointF(x, y)).toPoint();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (shot.pixel(w.x() + dx, w.y() + dy) == qRgb(255, 0, 0))
                        return true;
            return false;
        };
        QVERIFY(!redAt(20, 50));
        f.view.m_found = 1;
        QVERIFY(redAt(20, 50));   // outline
        // With two rows the grid line runs midway between opposite sides, here at x 50; y 65 keeps
        // the check off the outline.
        QVERIFY(redAt(50, 65));   // grid line between the outline's sides
        f.view.m_gridRows = 1;    // a single row draws no grid
        QVERIFY(!redAt(50, 65));
    }

    void zoomTwiceDoublesImageAndRegion()
    {
        Fixture f;
        f.Load(100, 50);
        f.view.m_roi = {10, 10, 20, 20};
        f.view.OnZoomX2();
        f.view.OnZoomX2();
        // Two doublings: 100 x 50 becomes 400 x 200, zoom 1 becomes 4, and each edge is multiplied
        // by 4, so 10 becomes 40 and 20 becomes 80.
        QCOMPARE(QSize(f.view.m_image.width, f.view.m_image.height), QSize(400, 200));
        QCOMPARE(f.view.m_image.bitsPerPixel, 8);
        QCOMPARE(f.view.m_zoom, 4);
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(40, 40, 80, 80)"));
    }

    // The region is kept from the previous image (a symbol in plain view may
    // then lie outside it); a double-click or Show > Whole Image Region
    // gives the whole image back.
    void wholeImageRegionByDoubleClickOrMenu()
    {
        CMainFrame frame;
        CDorvaneView& view = *frame.GetActiveView();
        TestImages images;
        // ResetRegion needs a loaded image; without one the region keeps its starting value.
        view.ResetRegion();   // no image yet: the initial region stays
        QCOMPARE(Rect(view.m_roi), QStringLiteral("(0, 0, 999999, 999999)"));
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("first.png"), 300, 200)), 0);
        view.m_roi = {200, 150, 280, 190};
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("second.png"), 400, 300)), 0);
        // The kept region still fits inside 400 x 300, so the load keeps it unchanged.
        QCOMPARE(Rect(view.m_roi), QStringLiteral("(200, 150, 280, 190)"));
        frame.Action(ID_SHOW_WHOLE_REGION)->trigger();
        QCOMPARE(Rect(view.m_roi), QStringLiteral("(0, 0, 399, 299)"));

        view.m_roi = {10, 10, 20, 20};
        view.resize(400, 300);
        // Any point of the view will do; the double-click alone sets the whole-image region, and
        // the drag mode stays 0 afterwards.
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
        QCOMPARE(Rect(view.m_roi), QStringLiteral("(0, 0, 399, 299)"));
        QCOMPARE(view.m_dragMode, 0);
        QVERIFY(!frame.Action(ID_SHOW_WHOLE_REGION)->statusTip().isEmpty());
    }

    // Zoom X2 takes the outline along with the picture, and the enlarged
    // picture has no black last row or column.
    void zoomKeepsTheOverlaysOnThePictureAndNoBlackEdge()
    {
        Fixture f;
        f.Load(40, 40);
        f.view.m_found = 1;
        f.view.m_corners[0] = {5, 30};
        f.view.m_corners[1] = {5, 5};
        f.view.m_corners[2] = {30, 5};
        f.view.m_corners[3] = {30, 30};
        f.view.OnZoomX2();
        QCOMPARE(f.view.m_image.width, 80);
        const CPoint* c = f.view.m_corners;
        // Corners double with the picture: (5, 30) becomes (10, 60) and (30, 5) becomes (60, 10).
        QCOMPARE(QList<int>({c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y}),
                 QList<int>({10, 60, 10, 10, 60, 10, 60, 60}));
        // Every stored pixel of the uniform picture keeps its grey.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (f.view.m_image.Row(y)[x] != 200)
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3").arg(x).arg(y).arg(f.view.m_image.Row(y)[x])));
        // The window is the same size as the zoomed picture, so one window pixel is one image
        // pixel and rows 78 and 78 columns can be checked directly.
        f.view.resize(80, 80);
        f.view.m_roi = {0, 0, 79, 79};
        const QImage shot = f.view.grab().toImage();
        for (int i = 2; i < 78; ++i) {
            QVERIFY(shot.pixel(78, i) != qRgb(0, 0, 0));
            QVERIFY(shot.pixel(i, 78) != qRgb(0, 0, 0));
        }
        // The outline is drawn where the doubled corners are, not at half size.
        const QTransform map = OverlayToWindow(f.view.size(), QSize(80, 80), false);
        const QPointF side = map.map(QPointF(35, 10));   // through the pixel centres
        QCOMPARE(shot.pixel(int(side.x()), int(side.y())), qRgb(255, 0, 0));
        // (17, 5) lies on the top side as it was before the zoom; no red there shows the outline
        // was not left at half size.
        QVERIFY(shot.pixel(map.map(QPointF(17, 5)).toPoint()) != qRgb(255, 0, 0));
    }

    void zoomRefusesImagesBelowEightBits()
    {
        Fixture f;
        FakePrompts prompts;
        // With no image the same indexed-image message is shown, which is why two copies are
        // expected below.
        f.view.OnZoomX2();  // no image at all
        QVERIFY(f.view.m_image.IsEmpty());
        f.view.resize(40, 20);
        QCOMPARE(f.view.LoadImageFile(f.images.Mono(QStringLiteral("mono.png"), 40, 20)), 0);
        QCOMPARE(f.view.m_image.bitsPerPixel, 1);
        f.view.OnZoomX2();
        QCOMPARE(prompts.messages,
                 QStringList(2, QStringLiteral("Zooming of indexed images (<8 bit) is not supported")));
        QCOMPARE(f.view.m_image.width, 40);
        QCOMPARE(f.view.m_zoom, 1);
    }
    // Zoom X2 refuses to make the picture larger than the pixel budget (what
    // dmread reads at most) and says so; the region that covers the whole
    // image still covers it after an enlargement.
    void zoomStaysWithinThePixelBudget()
    {
        Fixture f;
        FakePrompts prompts;
        // Doubling 5001 x 5000 gives 10002 x 10000, which is over the budget; the message names
        // that size and nothing changes.
        QVERIFY(f.view.m_image.Create(5001, 5000, 8));
        f.view.OnZoomX2();
        QCOMPARE(f.view.m_image.width, 5001);
        QCOMPARE(f.view.m_zoom, 1);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages.first().contains(QStringLiteral("10002 x 10000")), qPrintable(prompts.messages.first()));

        f.Load(100, 50);
        f.view.ResetRegion();
        f.view.OnZoomX2();
        // A region covering the whole image is kept whole: right 99 becomes 199, not 99 * 2 = 198,
        // unlike a partial region, which is simply doubled.
        QCOMPARE(Rect(f.view.m_roi), QStringLiteral("(0, 0, 199, 99)"));
        // 200 x 100 is within the budget, so no new message is shown.
        QCOMPARE(prompts.messages.size(), 1);
    }
    // The picture keeps its aspect ratio: a square image in a wide window is
    // shown square, centred, the window's ground on both sides.
    void pictureKeepsItsAspectRatio()
    {
        Fixture f;
        f.Load(100, 100);
        f.view.resize(300, 200);
        const QImage shot = f.view.grab().toImage();
        // 100 x 100 in 300 x 200 scales by 2 to 200 x 200, leaving 50 pixels of ground on each
        // side.
        QCOMPARE(ImageRect(f.view.size(), QSize(100, 100)), QRectF(50, 0, 200, 200));
        QCOMPARE(shot.pixel(150, 100), qRgb(200, 200, 200));
        QVERIFY(shot.pixel(25, 100) != qRgb(200, 200, 200));
        QVERIFY(shot.pixel(275, 100) != qRgb(200, 200, 200));
        // The mouse finds the same image points the drawing uses.
        QCOMPARE(WindowToImage(QPoint(50, 200), f.view.size(), QSize(100, 100), false), QPoint(0, 0));
        QCOMPARE(WindowToImage(QPoint(250, 0), f.view.size(), QSize(100, 100), false), QPoint(100, 100));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
