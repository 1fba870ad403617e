// Takes the documentation's screenshots of the desktop program under a real
// X server (run it through scripts/screenshots.sh, which uses xvfb-run):
//
//   dorvane_screenshots OUTDIR main IMAGE LEFT TOP RIGHT BOTTOM
//   dorvane_screenshots OUTDIR read IMAGE [LEFT TOP RIGHT BOTTOM]
//   dorvane_screenshots OUTDIR batch IMAGE...
//   dorvane_screenshots OUTDIR properties IMAGE
//
// "main" loads an image and sets the region; "read" runs the Read command
// with the grid on and shoots while the result dialog is up; "batch" runs a
// batch over the images and shoots the finished tree; "properties" shoots
// the Properties dialog over the image.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>

#include "CBatchDlg.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "Prompts.h"

namespace {

void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(25);
    }
}

// The smallest rectangle holding the given windows, grabbed from the screen.
bool Shoot(const QString& path, const QList<QWidget*>& windows)
{
    Settle();
    QRect area;
    for (QWidget* w : windows)
        area |= w->frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, area.x(), area.y(), area.width(), area.height());
    return shot.save(path);
}

// Shows each modal dialog modelessly, shoots it over the main window, then
// closes it as OK would.
class Shooter : public Prompts {
public:
    QString path;
    QWidget* frame = nullptr;
    bool ok = false;
    QStringList files;
    int Exec(QDialog& dialog) override
    {
        dialog.show();
        const QRect f = frame->frameGeometry();
        dialog.move(f.right() - dialog.width() - 20, f.bottom() - dialog.height() - 40);
        ok = Shoot(path, {frame, &dialog});
        dialog.hide();
        return QDialog::Accepted;
    }
    QStringList OpenFiles(QWidget*, const QString&) override { return files; }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        fprintf(stderr, "usage: dorvane_screenshots OUTDIR main|read|batch|properties IMAGE...\n");
        return 2;
    }
    const QDir out(args[0]);
    const QString mode = args[1];
    Shooter shooter;
    Prompts::Install(&shooter);

    CMainFrame frame;
    frame.resize(640, 560);
    frame.move(0, 0);
    frame.show();
    CDorvaneView* view = frame.GetActiveView();
    shooter.frame = &frame;

    auto region = [&](int from) {
        if (args.size() >= from + 4)
            view->m_roi = {args[from].toInt(), args[from + 1].toInt(), args[from + 2].toInt(),
                           args[from + 3].toInt()};
    };

    if (mode == QLatin1String("main")) {
        if (view->LoadImageFile(args[2]) < 0)
            return 1;
        region(3);
        view->update();
        return Shoot(out.filePath(QStringLiteral("main-window.png")), {&frame}) ? 0 : 1;
    }
    if (mode == QLatin1String("read")) {
        if (view->LoadImageFile(args[2]) < 0)
            return 1;
        region(3);
        view->OnShowGrid();
        shooter.path = out.filePath(QStringLiteral("read-result.png"));
        view->OnRead();
        return shooter.ok && view->m_found ? 0 : 1;
    }
    if (mode == QLatin1String("batch")) {
        shooter.files = args.mid(2);
        view->OnBatchTest();
        CBatchDlg& batch = view->m_batchDlg;
        frame.resize(1000, 620);
        batch.move(frame.frameGeometry().right() - batch.width() - 10, 70);
        batch.OnAdd();
        // The tree shows folders as the program was given them: relative
        // names keep a build machine's folders out of the pictures. The run
        // loads folder + name, which resolves from the same working folder.
        for (int i = 0; i < batch.m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* folder = batch.m_tree->topLevelItem(i);
            folder->setText(0, QDir::current().relativeFilePath(folder->text(0)));
        }
        batch.OnStartStop();
        return Shoot(out.filePath(QStringLiteral("batch-test.png")), {&frame, &batch}) ? 0 : 1;
    }
    if (mode == QLatin1String("properties")) {
        if (view->LoadImageFile(args[2]) < 0)
            return 1;
        shooter.path = out.filePath(QStringLiteral("properties.png"));
        view->OnProperties();
        return shooter.ok ? 0 : 1;
    }
    return 2;
}
