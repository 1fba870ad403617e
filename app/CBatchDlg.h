// "Batch Test": a modeless dialog that reads lists of image files with the
// view's current properties and shows each outcome in a tree: folders at the
// root, their files below, a result line under each file read and the
// result's details under that.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "BatchResultsFile.h"
#include "ReadOptions.h"
#include "Reader.h"
#include "Symbol.h"

class CDorvaneView;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CBatchDlg : public QDialog {
    Q_OBJECT
public:
    // Icons of the tree, by index.
    enum Icon {
        kFolder = 0,
        kFolderOpen = 1,
        kFileNotRead = 2,
        kResult = 3,
        kTextOnly = 4,
        kCrossedOut = 5,
        kFileRead = 6,     // decoded
        kFileNoRead = 7,   // read without a decoded text
        // kCrossedOut: could not be loaded (the reason in the item's tip)
    };
    // Item data: the icon indices (normal, selected).
    static constexpr int kIconRole = Qt::UserRole;
    static constexpr int kSelectedIconRole = Qt::UserRole + 1;
    // Item data of a result item: the decoded text, byte for byte, for the
    // results file; absent when the read decoded nothing.
    static constexpr int kDecodedRole = Qt::UserRole + 2;

    explicit CBatchDlg(CDorvaneView* view);

    // Buttons.
    void OnAdd();
    void OnRemove();
    void OnStartStop();
    void OnSaveCsv();
    // Reads the view's current image with the given settings (the whole image).
    dorvane::ReadResult ReadOne(const dorvane::ReadOptions& settings, dorvane::Clock::time_point start);
    // Asks a run to end at its next check; with closeAfter, the main window
    // is closed once the run has returned.
    void RequestStop(bool closeAfter);
    // Hides the dialog; a run in progress is stopped first, as Stop does.
    void done(int result) override;

    // The tree's content as the results file takes it.
    std::vector<dorvane::BatchEntry> Entries() const;
    // The paths of the file items, in tree order.
    QStringList FilePaths() const;

    CDorvaneView* m_pView;
    QVector<QPixmap> m_imageList;
    QTreeWidget* m_tree;
    QString m_csvName;
    int m_stop = 0;
    QPushButton* m_startButton;
    int m_running = 0;

    // The selection may hold at most this many bytes (folder and names, each
    // zero-terminated, and a final zero), as the file dialog's buffer did.
    static constexpr int kFileBufferSize = 26000;

signals:
    void VisibilityChanged();
    void RunEndedForClose();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnSelectionChanged();
    void SetItemImage(QTreeWidgetItem* item, int normal, int selected);
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text);
    void RunAll();
    // Loads and reads one file item's file and puts its results under it.
    void ReadFile(QTreeWidgetItem* file, const QString& path, int edgeThreshold, int moduleSize);

    bool m_closeAfterRun = false;
};
