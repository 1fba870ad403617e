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
#include "OutputLines.h"
#include "Prompts.h"
#include "ResultTexts.h"
#include "ResultsFile.h"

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
    // Clicks made during the last read are handled while the button still
    // says "Stop": a Stop meant for this run must not start the next one.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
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
    view->FillGrey();

    for (int f = 0; f < m_tree->topLevelItemCount() && !m_stop; ++f) {
        QTreeWidgetItem* folder = m_tree->topLevelItem(f);
        const QString folderText = folder->text(0);
        for (int i = 0; i < folder->childCount() && !m_stop; ++i) {
            QTreeWidgetItem* file = folder->child(i);
            m_tree->setCurrentItem(file);
            m_tree->repaint();
            ReadFile(file, folderText + u'/' + file->text(0), edgeThreshold, moduleSize);
            // Let the user reach the dialog (Stop) and the main window (its
            // closing) after every picture, read or not.
            if (!m_stop)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
}

void CBatchDlg::ReadFile(QTreeWidgetItem* file, const QString& path, int edgeThreshold, int moduleSize)
{
    CDorvaneView* view = m_pView;
    const dorvane::Clock::time_point start = dorvane::Clock::now();
    QString reason;
    if (view->LoadImageFile(path, &reason) < 0) {
        // Not read: the file's own icon, and why in its tip. Results of an
        // earlier run stay, as they are deleted only after a load.
        SetItemImage(file, kCrossedOut, kCrossedOut);
        file->setToolTip(0, reason.isEmpty() ? QStringLiteral("The file could not be loaded.") : reason);
        return;
    }
    file->setToolTip(0, QString());

    // Edge threshold and module size as the run started; the other
    // properties as they are now. The read enlarges its own copy when Zoom
    // image is set, as dmread --zoom does, so that both give the same figures.
    dorvane::ReadOptions settings = view->Settings();
    settings.edgeThreshold = edgeThreshold;
    settings.moduleSize = moduleSize;
    dorvane::FileResult result;
    result.path = QFile::encodeName(path).toStdString();
    result.loaded = true;
    result.read = ReadOne(settings, start);
    // The view shows the picture as read: enlarged while Zoom image is ticked.
    const bool zoomed = view->ApplyZoomProperty();
    qDeleteAll(file->takeChildren());

    // The entry dmread --csv writes for this file: a result for each symbol.
    const dorvane::BatchEntry entry = dorvane::CsvEntry(result);
    const bool decoded = result.read.Decoded();
    SetItemImage(file, decoded ? kFileRead : kFileNoRead, decoded ? kFileRead : kFileNoRead);
    for (size_t k = 0; k < entry.results.size(); ++k) {
        const dorvane::BatchResult& r = entry.results[k];
        // The tree shows the text's characters; the results file keeps its bytes.
        QString line = FromBytes(r.ResultLine());
        if (r.text && k < result.read.symbols.size()) {
            const dorvane::Symbol& symbol = result.read.symbols[k];
            line = QStringLiteral("Result = \"%1\"")
                       .arg(DecodedText(symbol.bytes.data(), int(symbol.bytes.size()), symbol.fnc1));
        }
        QTreeWidgetItem* resultItem = AddItem(file, line);
        SetItemImage(resultItem, kResult, kResult);
        if (r.text)
            resultItem->setData(0, kDecodedRole, QByteArray::fromStdString(*r.text));
        for (const std::string& detail : r.details)
            SetItemImage(AddItem(resultItem, FromBytes(detail)), kFolder, kFolder);
    }
    file->setExpanded(true);
    m_tree->repaint();

    // Show each symbol found, outline and grid, as the Read command does.
    view->ShowSymbols(result.read.symbols, zoomed ? 2 : 1);
    view->repaint();
}

dorvane::ReadResult CBatchDlg::ReadOne(const dorvane::ReadOptions& settings, dorvane::Clock::time_point start)
{
    // The whole image: a batch ignores the view's region of interest. The
    // time limit counts from before the file was loaded, as dmread's does.
    return m_pView->m_symbolReader.Read(m_pView->m_image, settings, start);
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

QStringList CBatchDlg::FilePaths() const
{
    QStringList paths;
    for (int f = 0; f < m_tree->topLevelItemCount(); ++f) {
        const QTreeWidgetItem* folder = m_tree->topLevelItem(f);
        for (int i = 0; i < folder->childCount(); ++i)
            paths << folder->text(0) + u'/' + folder->child(i)->text(0);
    }
    return paths;
}

void CBatchDlg::OnSaveCsv()
{
    const QString path =
        Prompts::Current().SaveFile(this, m_csvName, ResultsFileFilter(), QStringLiteral("log"));
    if (path.isEmpty())
        return;
    m_csvName = QFileInfo(path).fileName();
    // dmread's rule: never over one of the images in the list, never over a
    // file that is not a results file (the save dialog's question about
    // replacing a file does not say what the file is).
    std::vector<std::string> inputs;
    for (const QString& input : FilePaths())
        inputs.push_back(QFile::encodeName(input).toStdString());
    const std::string target = QFile::encodeName(path).toStdString();
    std::string why = dorvane::CheckResultsTarget(target, inputs, false);
    if (!why.empty()) {
        Prompts::Current().Message(this, QMessageBox::Warning,
                                   QStringLiteral("%1 was not written: %2.").arg(path, QString::fromStdString(why)));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = dorvane::WriteBatchResultsFile(target, Entries(), &why);
    QApplication::restoreOverrideCursor();
    if (!written)
        Prompts::Current().Message(this, QMessageBox::Warning,
                                   QStringLiteral("%1 could not be written: %2.").arg(path, QString::fromStdString(why)));
}
