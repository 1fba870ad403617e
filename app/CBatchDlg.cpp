#include "CBatchDlg.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "CDorvaneView.h"
#include "CommandIds.h"
#include "DialogUnits.h"
#include "FileFilters.h"
#include "Prompts.h"
#include "ResultTexts.h"

namespace {

QString FromBytes(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string ToBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

}  // namespace

CBatchDlg::CBatchDlg(CDorvaneView* view) : QDialog(view), m_pView(view)
{
    dlu::SetupDialog(this, QStringLiteral("Batch Test"), 320, 273);
    for (int i = 0; i < 8; ++i)
        m_imageList << QPixmap(QStringLiteral(":/tree%1.xpm").arg(i));

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    dlu::Place(close, IDOK, 263, 7, 50, 14);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    dlu::Place(new QLabel(QStringLiteral("Images to read"), this), 0, 7, 12, 48, 8);

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(23, 18));
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dlu::Place(m_tree, 1014, 7, 25, 236, 210);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CBatchDlg::OnSelectionChanged);

    auto* add = new QPushButton(QStringLiteral("Add..."), this);
    dlu::Place(add, 1011, 272, 93, 41, 14);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    dlu::Place(remove, 1013, 272, 111, 41, 14);
    m_startButton = new QPushButton(QStringLiteral("Start"), this);
    dlu::Place(m_startButton, 1015, 272, 130, 41, 14);
    auto* save = new QPushButton(QStringLiteral("Save csv..."), this);
    dlu::Place(save, 1012, 272, 149, 41, 14);
    connect(add, &QPushButton::clicked, this, &CBatchDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CBatchDlg::OnRemove);
    connect(m_startButton, &QPushButton::clicked, this, &CBatchDlg::OnStartStop);
    connect(save, &QPushButton::clicked, this, &CBatchDlg::OnSaveCsv);
}

void CBatchDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    emit VisibilityChanged();
}

void CBatchDlg::done(int result)
{
    // Close, Escape and the window's close button all end here. A run must
    // not go on out of sight, loading pictures into the main window.
    if (m_running)
        m_stop = 1;
    QDialog::done(result);
}

void CBatchDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit VisibilityChanged();
}

// ---- tree -------------------------------------------------------------------------

void CBatchDlg::SetItemImage(QTreeWidgetItem* item, int normal, int selected)
{
    item->setData(0, kIconRole, normal);
    item->setData(0, kSelectedIconRole, selected);
    QIcon icon(m_imageList.value(normal));
    icon.addPixmap(m_imageList.value(selected), QIcon::Selected);
    item->setIcon(0, icon);
}

QTreeWidgetItem* CBatchDlg::AddItem(QTreeWidgetItem* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    return item;
}

void CBatchDlg::OnAdd()
{
    // The run walks the tree between reads: no changes while it is on.
    if (m_running)
        return;
    const QStringList paths = Prompts::Current().OpenFiles(this, ImageFileFilter());
    if (paths.isEmpty())
        return;
    // One file keeps the separator at the end of its folder text; several
    // files share a folder written without it.
    const QString dir = QFileInfo(paths.first()).absolutePath();
    const QString folder = paths.size() == 1 && !dir.endsWith(u'/') ? dir + u'/' : dir;
    QStringList names;
    qsizetype bytes = folder.toLocal8Bit().size() + 1 + 1;
    for (const QString& path : paths) {
        names << QFileInfo(path).fileName();
        bytes += names.last().toLocal8Bit().size() + 1;
    }
    if (bytes > kFileBufferSize) {
        Prompts::Current().Message(this, QMessageBox::Warning,
                                   QStringLiteral("Too many files were selected at once; "
                                                  "add them in smaller groups."));
        return;
    }
    QTreeWidgetItem* folderItem = AddItem(nullptr, folder);
    SetItemImage(folderItem, kFolder, kFolderOpen);
    for (const QString& name : names)
        SetItemImage(AddItem(folderItem, name), kFileNotRead, kFileNotRead);
    folderItem->setExpanded(true);
}

void CBatchDlg::OnRemove()
{
    if (m_running)
        return;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    delete selected.first();  // with everything below it
}

void CBatchDlg::OnSelectionChanged()
{
    if (m_running)
        return;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.first();
    QTreeWidgetItem* parent = item->parent();
    if (!parent || parent->parent())
        return;  // only file items load
    m_pView->LoadImageFile(parent->text(0) + u'/' + item->text(0));
}

// ---- run ---------------------------------------------------------------------------

void CBatchDlg::RequestStop(bool closeAfter)
{
    m_stop = 1;
    m_closeAfterRun = m_closeAfterRun || closeAfter;
}

void CBatchDlg::OnStartStop()
{
    if (m_startButton->text() == QStringLiteral("Stop")) {
        m_stop = 1;  // the run further down the call stack ends at its next check
        return;
    }
    m_stop = 0;
    m_startButton->setText(QStringLiteral("Stop"));
    m_running = 1;
    RunAll();
    m_startButton->setText(QStringLiteral("Start"));
    m_running = 0;
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        emit RunEndedForClose();
    }
}

void CBatchDlg::RunAll()
{
    CDorvaneView* view = m_pView;
    const int moduleSize = view->m_moduleSize;
    const int edgeThreshold = view->m_edgeThreshold;
    CcDMCode code;
    view->FillGrey();

    for (int f = 0; f < m_tree->topLevelItemCount() && !m_stop; ++f) {
        QTreeWidgetItem* folder = m_tree->topLevelItem(f);
        const QString folderText = folder->text(0);
        for (int i = 0; i < folder->childCount() && !m_stop; ++i) {
            QTreeWidgetItem* file = folder->child(i);
            m_tree->setCurrentItem(file);
            m_tree->repaint();
            if (view->LoadImageFile(folderText + u'/' + file->text(0)) < 0) {
                SetItemImage(file, kFileRead, kFileRead);
                continue;
            }
            if (view->m_zoomImage)
                view->ZoomX2();
            // The property rules both ways: a mirrored Read command earlier
            // must not leave this run mirrored.
            view->m_dib.SetMirror(view->m_mirror != 0, false);
            qDeleteAll(file->takeChildren());

            // Edge threshold and module size as the run started; the other
            // properties as they are now.
            dorvane::ReadOptions settings = view->Settings();
            settings.edgeThreshold = edgeThreshold;
            settings.moduleSize = moduleSize;
            ReadOne(settings, code);

            dorvane::ReadFigures figures;
            figures.moduleSizeX = code.GetModuleSize().cx;
            figures.moduleSizeY = code.GetModuleSize().cy;
            figures.readTime = code.GetExecTime();
            figures.angle = code.GetAngle();
            figures.errorCount = code.GetErrorCount();
            figures.minModuleSize = code.GetMinModuleSize();
            figures.contrast = code.GetContrast();
            const std::string text = code.GetText() ? code.GetText() : "";
            const dorvane::BatchResult result = dorvane::MakeBatchResult(text, figures);
            const bool decoded = result.text.has_value();
            SetItemImage(file, decoded ? kFileRead : kFileNoRead, decoded ? kFileRead : kFileNoRead);

            // The tree shows the text's characters; the results file keeps its bytes.
            QTreeWidgetItem* resultItem = AddItem(
                file, decoded ? QStringLiteral("Result = \"%1\"")
                                    .arg(DecodedText(code.GetText(), code.GetTextLen(), code.GetFNC1()))
                              : FromBytes(result.ResultLine()));
            SetItemImage(resultItem, kResult, kResult);
            if (decoded)
                resultItem->setData(0, kDecodedRole, QByteArray::fromStdString(*result.text));
            for (const std::string& detail : result.details)
                SetItemImage(AddItem(resultItem, FromBytes(detail)), kFolder, kFolder);
            file->setExpanded(true);
            m_tree->repaint();

            view->m_gridRows = code.GetSize().cy;
            view->m_gridCols = code.GetSize().cx;
            if (decoded)
                code.GetCorners(view->m_corners);
            else
                for (CPoint& corner : view->m_corners)
                    corner = {0, 0};
            // Show each symbol found, outline and grid, as the Read command
            // does, at once: the run dispatches no events after a success.
            view->m_found = decoded ? 1 : 0;
            view->repaint();
        }
    }
}

void CBatchDlg::ReadOne(const dorvane::ReadOptions& settings, CcDMCode& code)
{
    CDorvaneView* view = m_pView;
    settings.Apply(code);
    // The whole image: a batch ignores the view's region of interest.
    view->m_image.AttachTo(view->m_dib);
    const int flags = view->m_reader.Read(&view->m_dib, &code);
    // Let the user reach the dialog (Stop) and the main window between reads.
    if (!(flags & 1) && !m_stop)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---- results file -----------------------------------------------------------------

std::vector<dorvane::BatchEntry> CBatchDlg::Entries() const
{
    std::vector<dorvane::BatchEntry> entries;
    for (int f = 0; f < m_tree->topLevelItemCount(); ++f) {
        const QTreeWidgetItem* folder = m_tree->topLevelItem(f);
        for (int i = 0; i < folder->childCount(); ++i) {
            const QTreeWidgetItem* file = folder->child(i);
            dorvane::BatchEntry entry;
            entry.folder = folder->text(0).toLocal8Bit().toStdString();
            entry.file = file->text(0).toLocal8Bit().toStdString();
            for (int r = 0; r < file->childCount(); ++r) {
                const QTreeWidgetItem* resultItem = file->child(r);
                dorvane::BatchResult result;
                const QVariant decoded = resultItem->data(0, kDecodedRole);
                if (decoded.isValid())
                    result.text = decoded.toByteArray().toStdString();
                for (int d = 0; d < resultItem->childCount(); ++d)
                    result.details.push_back(ToBytes(resultItem->child(d)->text(0)));
                entry.results.push_back(std::move(result));
            }
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void CBatchDlg::OnSaveCsv()
{
    const QString path =
        Prompts::Current().SaveFile(this, m_csvName, ResultsFileFilter(), QStringLiteral("log"));
    if (path.isEmpty())
        return;
    m_csvName = QFileInfo(path).fileName();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString reason;
    std::string why;
    const bool written = dorvane::WriteBatchResultsFile(QFile::encodeName(path).toStdString(), Entries(), &why);
    reason = QString::fromStdString(why);
    QApplication::restoreOverrideCursor();
    if (!written)
        Prompts::Current().Message(this, QMessageBox::Warning,
                                   QStringLiteral("%1 could not be written: %2.").arg(path, reason));
}
