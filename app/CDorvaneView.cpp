#include "CDorvaneView.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

#include <algorithm>
#include <optional>

#include "CDorvaneDoc.h"
#include "DibDisplay.h"
#include "DoubleImage.h"
#include "FileFilters.h"
#include "ImageLoader.h"
#include "Prompts.h"
#include "ResultTexts.h"
#include "RoiEditing.h"
#include "ViewMapping.h"

CDorvaneView::CDorvaneView(CDorvaneDoc* doc, QWidget* parent)
    : QWidget(parent), m_resultDlg(this), m_propertyDlg(this), m_batchDlg(this), m_doc(doc)
{
    setMouseTracking(true);
    connect(&m_batchDlg, &CBatchDlg::VisibilityChanged, this,
            &CDorvaneView::CommandStateChanged);
    connect(&m_batchDlg, &CBatchDlg::RunEndedForClose, this, &CDorvaneView::CloseAfterBatchRun);
    LoadReaderChoice();
}

CDorvaneView::~CDorvaneView() = default;

// The wait cursor and a status bar text for as long as an operation that may
// take seconds (a large picture's loading, reading or enlarging) holds the
// window.
class CDorvaneView::Busy {
public:
    Busy(CDorvaneView& view, const QString& text) : m_view(view)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        emit m_view.BusyMessage(text);
    }
    ~Busy()
    {
        emit m_view.BusyMessage(QString());
        QApplication::restoreOverrideCursor();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    CDorvaneView& m_view;
};

// ---- image ------------------------------------------------------------------

int CDorvaneView::LoadImageFile(const QString& path)
{
    return LoadImageFile(path, nullptr);
}

int CDorvaneView::LoadImageFile(const QString& path, QString* reason)
{
    m_image.Clear();
    m_display = QImage();
    m_unzoomed.Clear();
    m_zoomedForRead = false;
    const int result = dorvane::LoadImageFile(path, m_image, reason);
    if (result < 0) {
        m_image.Clear();
        m_doc->SetTitle(QStringLiteral("Invalid Image"));
    } else {
        // Keep the region from the previous image where it fits.
        if (m_roi.right > m_image.width - 1)
            m_roi.right = m_image.width - 1;
        if (m_roi.bottom > m_image.height - 1)
            m_roi.bottom = m_image.height - 1;
        if (m_roi.left >= m_roi.right)
            m_roi.left = 0;
        if (m_roi.top >= m_roi.bottom)
            m_roi.top = 0;
        m_doc->SetTitle(QFileInfo(path).fileName());
        m_found = 0;
        m_moreSymbols.clear();
        m_zoom = 1;
        RefreshDisplay();
        m_fillGrey = false;
        repaint();  // at once: a batch run shows each image before reading it
    }
    update();
    return result;
}

int CDorvaneView::OpenImage(const QString& path)
{
    int result = 0;
    {
        Busy busy(*this, QStringLiteral("Opening %1...").arg(QFileInfo(path).fileName()));
        result = LoadImageFile(path);
    }
    if (result < 0)
        Prompts::Current().Message(this, QMessageBox::Warning, LoadFailedText(result));
    return result;
}

void CDorvaneView::ResetRegion()
{
    m_roi = WholeImageRoi(ImageSize());
    update();
}

void CDorvaneView::RefreshDisplay()
{
    m_display = DibToQImage(m_image);
}

namespace {

// The largest picture the program keeps, enlarged ones included (what dmread
// reads at most).
long long MaxPixels()
{
    const dorvane::OptionRow* row = dorvane::FindOption("max_pixels");
    return row ? row->defaultValue : dorvane::kMaxImagePixels;
}

}  // namespace

bool CDorvaneView::CanZoom() const
{
    return 4LL * m_image.width * m_image.height <= MaxPixels();
}

bool CDorvaneView::ZoomX2()
{
    if (m_image.IsEmpty() || m_image.bitsPerPixel < 8 || !CanZoom())
        return false;
    dorvane::DibImage doubled = dorvane::DoubleImage(m_image);
    if (doubled.IsEmpty())
        return false;  // no memory to enlarge: keep the image as it is
    const int width = m_image.width;
    const int height = m_image.height;
    m_image = std::move(doubled);
    // A region that reached the last column or row still does: the image
    // view's whole-image region ends at the last pixel, not one short of it.
    m_roi.right = m_roi.right == width - 1 ? 2 * width - 1 : m_roi.right * 2;
    m_roi.bottom = m_roi.bottom == height - 1 ? 2 * height - 1 : m_roi.bottom * 2;
    m_roi.left *= 2;
    m_roi.top *= 2;
    // The outlines and the grids go with the picture they were read in.
    for (CPoint& corner : m_corners) {
        corner.x *= 2;
        corner.y *= 2;
    }
    for (Outline& outline : m_moreSymbols)
        for (CPoint& corner : outline.corners) {
            corner.x *= 2;
            corner.y *= 2;
        }
    RefreshDisplay();
    update();
    m_zoom *= 2;
    return true;
}

bool CDorvaneView::ApplyZoomProperty()
{
    if (m_zoomImage) {
        if (m_zoom != 1 || m_image.IsEmpty() || m_image.bitsPerPixel < 8 || !CanZoom())
            return m_zoomedForRead;
        dorvane::DibImage loaded = m_image;
        if (ZoomX2()) {
            m_unzoomed = std::move(loaded);
            m_zoomedForRead = true;
        }
        return m_zoomedForRead;
    }
    if (!m_zoomedForRead)
        return false;
    // Unticked: the picture as loaded comes back, and everything drawn over
    // the enlarged one shrinks with it.
    const int factor = std::max(1, m_zoom);
    const int width = m_image.width;
    const int height = m_image.height;
    m_image = std::move(m_unzoomed);
    m_unzoomed.Clear();
    m_zoomedForRead = false;
    m_roi.right = m_roi.right == width - 1 ? m_image.width - 1 : m_roi.right / factor;
    m_roi.bottom = m_roi.bottom == height - 1 ? m_image.height - 1 : m_roi.bottom / factor;
    m_roi.left /= factor;
    m_roi.top /= factor;
    for (CPoint& corner : m_corners) {
        corner.x /= factor;
        corner.y /= factor;
    }
    for (Outline& outline : m_moreSymbols)
        for (CPoint& corner : outline.corners) {
            corner.x /= factor;
            corner.y /= factor;
        }
    m_zoom = 1;
    RefreshDisplay();
    update();
    return false;
}

// ---- drawing ----------------------------------------------------------------

void CDorvaneView::FillGrey()
{
    m_fillGrey = true;
    repaint();
}

void CDorvaneView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_fillGrey) {
        painter.fillRect(rect(), QColor(100, 100, 100));
        m_fillGrey = false;
        return;
    }
    OnDraw(painter);
}

void CDorvaneView::OnDraw(QPainter& painter)
{
    if (m_image.IsEmpty() || m_display.isNull())
        return;
    // Nearest-neighbour stretch, the image as large as the client area
    // allows at its own aspect ratio; the rest of the area is the window's ground.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF shown = ImageRect(size(), ImageSize());
    painter.fillRect(rect(), palette().window());
    painter.drawImage(shown, m_display);

    painter.setTransform(OverlayToWindow(size(), ImageSize(), m_mirror != 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(0, 255, 0), 1.0, Qt::SolidLine);
    pen.setCosmetic(false);  // one image unit wide: scales with the image
    painter.setPen(pen);
    const QPoint roi[] = {{m_roi.left, m_roi.top},
                          {m_roi.right, m_roi.top},
                          {m_roi.right, m_roi.bottom},
                          {m_roi.left, m_roi.bottom},
                          {m_roi.left, m_roi.top}};
    painter.drawPolyline(roi, 5);
    if (!m_found)
        return;

    pen.setColor(QColor(255, 0, 0));
    painter.setPen(pen);
    DrawOutline(painter, m_corners, m_gridRows, m_gridCols);
    for (const Outline& outline : m_moreSymbols)
        DrawOutline(painter, outline.corners, outline.rows, outline.columns);
}

void CDorvaneView::DrawOutline(QPainter& painter, const CPoint* c, int rows, int columns) const
{
    const QPoint outline[] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y},
                              {c[3].x, c[3].y}, {c[0].x, c[0].y}};
    painter.drawPolyline(outline, 5);
    if (!m_showGrid || rows <= 1 || columns <= 1)
        return;
    // Integer interpolation along opposite sides, so the lines always lie
    // between the outline's sides.
    auto along = [](CPoint from, CPoint to, int i, int n) {
        return QPoint(from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n);
    };
    for (int i = 1; i < rows; ++i)
        painter.drawLine(along(c[0], c[1], i, rows), along(c[3], c[2], i, rows));
    for (int j = 1; j < columns; ++j)
        painter.drawLine(along(c[1], c[2], j, columns), along(c[0], c[3], j, columns));
}

// ---- mouse --------------------------------------------------------------------

void CDorvaneView::OnMouseMove(QPoint window)
{
    if (m_image.IsEmpty())
        return;
    const QPoint p = WindowToImage(window, size(), ImageSize(), m_mirror != 0);
    m_hitCode = HitCode(m_roi, p);
    setCursor(CursorForHitCode(m_hitCode));
    if (m_dragMode != 0) {
        update();
        DragRoi(m_roi, m_dragMode, p, m_lastPoint, ImageSize());
        setCursor(CursorForHitCode(m_dragMode));   // an edge that crossed over changed sides
    }
    m_lastPoint = p;
}

void CDorvaneView::OnLButtonDown()
{
    // The drag starts from the point of the last mouse move.
    if (m_hitCode != 0)
        m_dragMode = m_hitCode;
}

void CDorvaneView::OnLButtonUp()
{
    m_dragMode = 0;
}

void CDorvaneView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    OnMouseMove(event->position().toPoint());
}

void CDorvaneView::mousePressEvent(QMouseEvent* event)
{
    // Qt grabs the mouse for the widget while a button is down, so the drag
    // follows the cursor outside the window too.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
    QWidget::mousePressEvent(event);
}

void CDorvaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
    QWidget::mouseReleaseEvent(event);
}

void CDorvaneView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The quick way back to the whole image after a region was set for
    // another picture.
    if (event->button() == Qt::LeftButton && !m_image.IsEmpty()) {
        m_dragMode = 0;
        ResetRegion();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

// ---- commands -------------------------------------------------------------------

void CDorvaneView::OnFileOpen()
{
    const QString path = Prompts::Current().OpenFile(this, ImageFileFilter());
    if (path.isEmpty())
        return;
    OpenImage(path);
}

void CDorvaneView::OnZoomX2()
{
    if (m_image.bitsPerPixel < 8) {
        Prompts::Current().Message(this, QMessageBox::Warning,
                                   QStringLiteral("Zooming of indexed images (<8 bit) is not supported"));
        return;
    }
    if (!m_image.IsEmpty() && !CanZoom()) {
        Prompts::Current().Message(
            this, QMessageBox::Warning,
            QStringLiteral("The image cannot be enlarged: %1 x %2 pixels would be more than the limit of %3.")
                .arg(2LL * m_image.width)
                .arg(2LL * m_image.height)
                .arg(MaxPixels()));
        return;
    }
    Busy busy(*this, QStringLiteral("Enlarging the image..."));
    ZoomX2();
}

void CDorvaneView::OnShowGrid()
{
    m_showGrid = !m_showGrid;
    update();
    emit CommandStateChanged();
}

void CDorvaneView::OnResetRegion()
{
    ResetRegion();
}

void CDorvaneView::OnBatchTest()
{
    m_batchDlg.m_csvName = m_csvName;
    m_batchDlg.show();
    m_batchDlg.raise();
    emit CommandStateChanged();
}

void CDorvaneView::OnProperties()
{
    CpropertyDlg& dlg = m_propertyDlg;
    dlg.m_edgeThreshold = m_edgeThreshold;
    dlg.m_moduleSize = m_moduleSize;
    dlg.m_timeout = m_timeout;
    dlg.m_straightness = m_straightness;
    dlg.m_rows = m_rows;
    dlg.m_gap = m_gap;
    dlg.m_adaptive = m_adaptive;
    dlg.m_zoomImage = m_zoomImage;
    dlg.m_disableEcc = m_disableEcc;
    dlg.m_mirror = m_mirror;
    dlg.m_columns = m_columns;
    dlg.m_effort = m_effort;
    dlg.m_tryHarder = m_tryHarder;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_edgeThreshold = dlg.m_edgeThreshold;
    m_moduleSize = dlg.m_moduleSize;
    m_timeout = dlg.m_timeout;
    m_straightness = dlg.m_straightness;
    m_rows = dlg.m_rows;
    m_gap = dlg.m_gap;
    m_adaptive = dlg.m_adaptive;
    m_zoomImage = dlg.m_zoomImage;
    m_disableEcc = dlg.m_disableEcc;
    m_mirror = dlg.m_mirror;
    m_columns = dlg.m_columns;
    m_effort = dlg.m_effort;
    m_tryHarder = dlg.m_tryHarder;
    SaveReaderChoice();
    update();  // the mirror property changes how the overlays are drawn
}

namespace {

const QString kEffortKey = QStringLiteral("Reader/Effort");
const QString kTryHarderKey = QStringLiteral("Reader/TryHarder");

}  // namespace

void CDorvaneView::LoadReaderChoice()
{
    QSettings settings(QStringLiteral("Quenmoor"), QStringLiteral("Dorvane"));
    const dorvane::OptionRow* effort = dorvane::FindOption("effort");
    m_effort = std::clamp(settings.value(kEffortKey, 0).toInt(), int(effort->min), int(effort->max));
    m_tryHarder = settings.value(kTryHarderKey, 0).toInt() != 0 ? 1 : 0;
}

void CDorvaneView::SaveReaderChoice() const
{
    QSettings settings(QStringLiteral("Quenmoor"), QStringLiteral("Dorvane"));
    settings.setValue(kEffortKey, m_effort);
    settings.setValue(kTryHarderKey, m_tryHarder);
}

dorvane::ReadOptions CDorvaneView::Settings() const
{
    // The program's documented read is the classic chain (effort 0), as it
    // always read; the further efforts and trying harder are the user's
    // choice, and like every read beyond the classic chain they count a read
    // only with the safe Reed-Solomon margin.
    dorvane::ReadOptions s;
    s.effort = m_effort;
    s.tryHarder = m_tryHarder != 0;
    s.strict = m_effort > 0 || m_tryHarder != 0;
    s.edgeThreshold = m_edgeThreshold;
    s.adaptive = m_adaptive;
    s.moduleSize = m_moduleSize;
    s.timeout = m_timeout;
    s.rows = m_rows;
    s.columns = m_columns;
    s.noEcc = m_disableEcc != 0;
    s.straightness = m_straightness;
    s.gap = m_gap;
    s.zoom = m_zoomImage != 0;
    s.mirror = m_mirror != 0;
    return s;
}

dorvane::ReadOptions CDorvaneView::SettingsWithRegion() const
{
    // The view's image is the picture as shown: already enlarged when Zoom
    // image is set.
    dorvane::ReadOptions s = Settings();
    s.zoom = false;
    const int width = m_image.width;
    const int height = m_image.height;
    const CRect& r = m_roi;
    // The image view refuses a region reaching outside the image and reads
    // the whole image; its whole-image region is no region at all.
    if (r.left < 0 || r.top < 0 || r.right >= width || r.bottom >= height)
        return s;
    if (r.left == 0 && r.top == 0 && r.right == width - 1 && r.bottom == height - 1)
        return s;
    // The view counts y up from the bottom row, as the reader's roiYUp does;
    // under mirroring its x runs from the right edge.
    s.roiYUp = true;
    s.roi = m_mirror ? dorvane::Region{width - r.right, r.top, width - r.left, r.bottom}
                     : dorvane::Region{r.left, r.top, r.right, r.bottom};
    return s;
}

void CDorvaneView::ShowSymbols(const std::vector<dorvane::Symbol>& symbols, int scale)
{
    // Symbols come in picture coordinates (y down); the view draws in the
    // image view's (y up, x from the right edge under mirroring).
    const int width = m_image.width;
    const int height = m_image.height;
    auto toView = [&](const dorvane::Point& p) {
        const int x = p.x * scale;
        const int y = p.y * scale;
        return CPoint{m_mirror ? width - 1 - x : x, height - 1 - y};
    };
    m_moreSymbols.clear();
    m_found = symbols.empty() ? 0 : 1;
    if (symbols.empty()) {
        // Nothing of an earlier read over a picture where nothing was read.
        for (CPoint& corner : m_corners)
            corner = {0, 0};
        m_gridRows = 0;
        m_gridCols = 0;
        return;
    }
    for (size_t k = 0; k < symbols.size(); ++k) {
        Outline outline;
        for (int i = 0; i < 4; ++i)
            outline.corners[i] = toView(symbols[k].corners[size_t(i)]);
        outline.rows = symbols[k].rows;
        outline.columns = symbols[k].columns;
        if (k == 0) {
            std::copy(std::begin(outline.corners), std::end(outline.corners), m_corners);
            m_gridRows = outline.rows;
            m_gridCols = outline.columns;
        } else {
            m_moreSymbols.push_back(outline);
        }
    }
}

void CDorvaneView::OnRead()
{
    std::optional<Busy> busy(std::in_place, *this, QStringLiteral("Reading..."));
    ApplyZoomProperty();
    // The image view and the record as the documented read sets them up.
    m_dib.SetMirror(m_mirror != 0, false);
    m_image.AttachTo(m_dib);
    m_dib.SetRoi(m_roi);  // refused: the whole image that Attach set stays
    Settings().Apply(m_code);
    m_resultDlg.m_text.clear();

    dorvane::ReadResult result;
    if (m_image.IsEmpty()) {
        // Nothing loaded: the engine's own answer for an empty image.
        m_reader.Read(&m_dib, &m_code);
        result.report = m_code.ReportError();
        result.readTime = m_code.GetExecTime();
        result.figures.errorCount = m_code.GetErrorCount();
    } else {
        result = m_symbolReader.Read(m_image, SettingsWithRegion());
    }
    // The overlay of this read, grid counts included, before the view repaints.
    ShowSymbols(result.symbols);
    m_lastRead = result;
    busy.reset();
    update();

    const ReadTexts texts = ReadTextsFor(result);
    m_resultDlg.m_status = texts.status;
    m_resultDlg.m_text = texts.text;
    m_resultDlg.m_info = texts.info;
    m_resultDlg.m_time = ReadTimeText(result.readTime);
    m_resultDlg.DoModal();
    update();
}
