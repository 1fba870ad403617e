/*
 * Lays out dialogs in dialog units: SetupDialog sets the 8-point font first, because ToPixels
 * measures whatever font the dialog has when called. Place then converts each control's rectangle
 * and tags it with an id, which Control finds by searching the children. FitTexts runs after
 * placement and only enlarges.
 */
#include "DialogUnits.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

const char kIdProperty[] = "controlId";

// The average character width as the dialog manager measures it: the width
// of the 52 letters, divided by 52 and rounded.
int BaseUnitX(const QFontMetrics& fm)
{
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding 26 before dividing rounds to nearest: letters spanning 312 pixels give (312 + 26) /
    // 52 = 6.
    return (letters + 26) / 52;
}

}  // namespace

namespace dlu {

void SetupDialog(QDialog* dialog, const QString& title, int width, int height)
{
    QFont font = dialog->font();
    font.setPointSize(8);
    dialog->setFont(font);
    dialog->setWindowTitle(title);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setFixedSize(ToPixels(dialog, 0, 0, width, height).size());
}

QRect ToPixels(const QWidget* dialog, int x, int y, int w, int h)
{
    const QFontMetrics fm(dialog->font());
    const int bx = BaseUnitX(fm);
    // With bx 6 and a height of 13, x = 10 units gives 60 / 4 = 15 pixels and y = 14 gives 182 / 8
    // = 22, the remainder dropped.
    const int by = fm.height();
    // Multiply before dividing, as the dialog manager does, so that
    // neighbouring controls keep their spacing.
    auto px = [bx](int v) { return (v * bx) / 4; };
    auto py = [by](int v) { return (v * by) / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

void Place(QWidget* control, int id, int x, int y, int w, int h)
{
    control->setProperty(kIdProperty, id);
    // Measures the top-level window's font, so the control must already be a child of its dialog
    // and the dialog's font set.
    control->setGeometry(ToPixels(control->window(), x, y, w, h));
}

void FitTexts(QDialog* dialog)
{
    const QRect margin = ToPixels(dialog, 0, 0, 4, 4);
    QSize size = dialog->size();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QFontMetrics fm(label->font());
        const int frame = 2 * (label->frameWidth() + label->margin());
        QSize need;
        // The 2^20-pixel height leaves the wrapped text unbounded downward while the label's width
        // is kept.
        if (label->wordWrap())
            need = fm.boundingRect(QRect(0, 0, label->width() - frame, 1 << 20),
                                   int(label->alignment()) | Qt::TextWordWrap, label->text())
                       .size();
        else
            need = fm.size(0, label->text());
        need += QSize(frame, frame);
        QRect place = label->geometry();
        place.setWidth(std::max(place.width(), need.width()));
        place.setHeight(std::max(place.height(), need.height()));
        label->setGeometry(place);
        size = size.expandedTo(QSize(place.right() + 1 + margin.width(), place.bottom() + 1 + margin.height()));
    }
    if (size != dialog->size())
        dialog->setFixedSize(size);
}

QWidget* Control(const QWidget* dialog, int id)
{
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // The validity test keeps untagged widgets, whose missing property reads as 0, from
        // matching id 0.
        if (w->property(kIdProperty).toInt() == id && w->property(kIdProperty).isValid())
            return w;
    }
    return nullptr;
}

}  // namespace dlu
