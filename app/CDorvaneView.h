// The view: shows the image stretched over the window with the region of
// interest, the last symbol's outline and grid; owns the engine objects, the
// reader properties and the three dialogs.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

#include "CBatchDlg.h"
#include "CResultDlg.h"
#include "CpropertyDlg.h"
#include "DMReader.h"
#include "DibImage.h"
#include "ReadOptions.h"
#include "Reader.h"

class CDorvaneDoc;

class CDorvaneView : public QWidget {
    Q_OBJECT
public:
    CDorvaneView(CDorvaneDoc* doc, QWidget* parent = nullptr);
    ~CDorvaneView() override;

    CDorvaneDoc* GetDocument() const { return m_doc; }

    // Loads an image file into the view; 0 on success, a negative result
    // code on failure (the view is then empty and the title "Invalid Image").
    int LoadImageFile(const QString& path);
    // The same, with the reason a file could not be loaded.
    int LoadImageFile(const QString& path, QString* reason);
    // File > Open's loading of a chosen file: the wait cursor while it loads,
    // and the message box when it cannot be loaded. Answers LoadImageFile's result.
    int OpenImage(const QString& path);
    // Sets the region of interest to the whole image.
    void ResetRegion();
    // Enlarges the image and the region twice over (8 bits or more only, and
    // only within the pixel budget); answers whether it did.
    bool ZoomX2();
    // The enlarged image would stay within the pixel budget.
    bool CanZoom() const;
    // Zoom image applies only while it is ticked: enlarges a fresh picture
    // when it is, gives the picture as loaded back when it no longer is.
    // Answers whether the image is now shown enlarged for the property.
    bool ApplyZoomProperty();
    // Draws the image and the overlays onto the whole widget.
    void OnDraw(QPainter& painter);
    // Paints the client area grey once, until the next paint of the image.
    void FillGrey();

    // Mouse editing of the region of interest, in window pixels.
    void OnMouseMove(QPoint window);
    void OnLButtonDown();
    void OnLButtonUp();

    // Commands.
    void OnFileOpen();
    void OnProperties();
    void OnRead();
    // The reader properties as the Read command applies them.
    dorvane::ReadOptions Settings() const;
    // Settings() with the region of interest as the image view takes it: the
    // view's region when the image view accepts it, otherwise the whole image.
    dorvane::ReadOptions SettingsWithRegion() const;
    // Shows the symbols of a read over the image (outline and grid of each):
    // symbols in the coordinates of a picture `scale` times smaller than the
    // view's image (a batch read enlarges its own copy). No symbols: no overlay.
    void ShowSymbols(const std::vector<dorvane::Symbol>& symbols, int scale = 1);
    // The reader choice beyond the documented properties, kept between runs.
    void LoadReaderChoice();
    void SaveReaderChoice() const;
    void OnBatchTest();
    void OnZoomX2();
    void OnShowGrid();
    void OnResetRegion();

    // The reader properties.
    int m_disableEcc = 0;
    int m_zoomImage = 0;
    CResultDlg m_resultDlg;
    CpropertyDlg m_propertyDlg;
    CcDMRead m_reader;
    CDib m_dib;
    int m_columns = 0;
    int m_moduleSize = 6;
    int m_gap = 0;
    int m_rows = 0;
    int m_edgeThreshold = 20;
    int m_adaptive = 50;
    int m_timeout = 1000;
    int m_straightness = 0;
    CBatchDlg m_batchDlg;
    QString m_csvName = QStringLiteral("ReadResults.csv");
    int m_mirror = 0;
    // The image and the last read.
    dorvane::DibImage m_image;
    CcDMCode m_code;
    CPoint m_corners[4] = {};
    int m_found = 0;
    int m_showGrid = 0;
    int m_gridRows = 1;
    int m_gridCols = 1;
    // Region of interest in image coordinates; the initial one stands for
    // the whole image and is clamped by the first load.
    CRect m_roi = {0, 0, 999999, 999999};
    int m_dragMode = 0;
    QPoint m_lastPoint = {0, 0};
    int m_hitCode = 0;
    int m_zoom = 1;
    // Beyond the documented properties: how hard a read tries (the effort,
    // 0 the classic chain) and whether it tries further when nothing is read.
    int m_effort = 0;
    int m_tryHarder = 0;
    // The read library's reader (the attempts, acceptance and budgets that
    // dmread applies), used by the Read command and the batch.
    dorvane::Reader m_symbolReader;
    // The symbols after the first of the last read, each with its own size
    // (the first one is m_corners, m_gridRows and m_gridCols).
    struct Outline {
        CPoint corners[4] = {};
        int rows = 1;
        int columns = 1;
    };
    std::vector<Outline> m_moreSymbols;
    // The last Read command's read, as the read library gave it.
    dorvane::ReadResult m_lastRead;

signals:
    // The Grid or Batch test check mark may have changed.
    void CommandStateChanged();
    // A batch run that the main window's closing interrupted has ended.
    void CloseAfterBatchRun();
    // A long operation starts (the text says which) or ends (an empty text).
    void BusyMessage(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Busy;
    QSize ImageSize() const { return QSize(m_image.width, m_image.height); }
    void RefreshDisplay();
    void DrawOutline(QPainter& painter, const CPoint* corners, int rows, int columns) const;

    CDorvaneDoc* m_doc;
    QImage m_display;        // m_image converted once for painting
    bool m_fillGrey = false;
    // The picture as loaded, kept while the Read command shows it enlarged
    // for the Zoom image property.
    dorvane::DibImage m_unzoomed;
    bool m_zoomedForRead = false;
};
