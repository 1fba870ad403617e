#include "CDorvaneView.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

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
    m_image.Clear();
    m_display = QImage();
    const int result = dorvane::LoadImageFile(path, m_image);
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

void CDorvaneView::ZoomX2()
{
    if (m_image.IsEmpty() || m_image.bitsPerPixel < 8)
        return;
    dorvane::DibImage doubled = dorvane::DoubleImage(m_image);
    if (doubled.IsEmpty())
        return;  // too large to enlarge: keep the image as it is
    m_image = std::move(doubled);
    m_roi.left *= 2;
    m_roi.top *= 2;
    m_roi.right *= 2;
    m_roi.bottom *= 2;
    // The outline and the grid go with the picture they were read in.
    for (CPoint& corner : m_corners) {
        corner.x *= 2;
        corner.y *= 2;
    }
    RefreshDisplay();
    update();
    m_zoom *= 2;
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
    // Nearest-neighbour stretch, the image filling the whole client area.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), m_display);

    painter.setTransform(ImageToWindow(size(), ImageSize(), m_mirror != 0));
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
    const CPoint* c = m_corners;
    const QPoint outline[] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y},
                              {c[3].x, c[3].y}, {c[0].x, c[0].y}};
    painter.drawPolyline(outline, 5);
    if (!m_showGrid || m_gridRows <= 1 || m_gridCols <= 1)
        return;
    // Integer interpolation along opposite sides, so the lines always lie
    // between the outline's sides.
    auto along = [](CPoint from, CPoint to, int i, int n) {
        return QPoint(from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n);
    };
    for (int i = 1; i < m_gridRows; ++i)
        painter.drawLine(along(c[0], c[1], i, m_gridRows), along(c[3], c[2], i, m_gridRows));
    for (int j = 1; j < m_gridCols; ++j)
        painter.drawLine(along(c[1], c[2], j, m_gridCols), along(c[0], c[3], j, m_gridCols));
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
    update();  // the mirror property changes how the overlays are drawn
}

dorvane::ReadOptions CDorvaneView::Settings() const
{
    // The program's documented read: the classic chain, as it always read.
    dorvane::ReadOptions s;
    s.effort = 0;
    s.strict = false;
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

void CDorvaneView::OnRead()
{
    std::optional<Busy> busy(std::in_place, *this, QStringLiteral("Reading..."));
    if (m_zoomImage && m_zoom == 1)
        ZoomX2();
    m_dib.SetMirror(m_mirror != 0, false);
    m_image.AttachTo(m_dib);
    m_dib.SetRoi(m_roi);  // refused: the whole image that Attach set stays
    Settings().Apply(m_code);
    m_resultDlg.m_text.clear();

    const int flags = m_reader.Read(&m_dib, &m_code);
    const bool read = (flags & 1) != 0;
    if (read) {
        m_resultDlg.m_text = DecodedText(m_code.GetText(), m_code.GetTextLen(), m_code.GetFNC1());
        m_code.GetCorners(m_corners);
        m_found = 1;
    } else {
        // No outline of an earlier read over a picture where nothing was read.
        for (CPoint& corner : m_corners)
            corner = {0, 0};
        m_found = 0;
    }
    busy.reset();
    update();

    int position = 0;
    int total = 0;
    m_code.GetSAInfo(&position, &total);
    const int fileId = m_code.GetCodeFileID();
    m_resultDlg.m_status = QString::fromStdString(m_code.ReportError());
    // The record keeps the module size and angle of the last successful read;
    // a failed read shows zeros rather than another read's figures.
    m_resultDlg.m_info = ReadInfoText(m_code.GetSize(), read ? m_code.GetModuleSize() : CSize{0, 0},
                                      read ? m_code.GetAngle() : 0.0, m_code.GetErrorCount(),
                                      position, total, fileId);
    m_resultDlg.m_time = ReadTimeText(m_code.GetExecTime());
    m_resultDlg.DoModal();

    m_gridRows = m_code.GetSize().cy;
    m_gridCols = m_code.GetSize().cx;
}
