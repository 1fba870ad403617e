#include "DialogUnits.h"

#include <QDialog>
#include <QFontMetrics>

namespace {

const char kIdProperty[] = "controlId";

// The average character width as the dialog manager measures it: the width
// of the 52 letters, divided by 52 and rounded.
int BaseUnitX(const QFontMetrics& fm)
{
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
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
    control->setGeometry(ToPixels(control->window(), x, y, w, h));
}

QWidget* Control(const QWidget* dialog, int id)
{
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (w->property(kIdProperty).toInt() == id && w->property(kIdProperty).isValid())
            return w;
    }
    return nullptr;
}

}  // namespace dlu
