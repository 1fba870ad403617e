// Places dialog controls given in dialog units, as an 8-point dialog font
// measures them: one horizontal unit is a quarter of the average character
// width, one vertical unit an eighth of the character height. Every control
// also carries its numeric id so callers and tests can find it by id.
#pragma once

#include <QRect>

class QDialog;
class QWidget;

namespace dlu {

// Gives the dialog its 8-point font and its size in dialog units.
void SetupDialog(QDialog* dialog, const QString& title, int width, int height);

// Converts a rectangle in dialog units to pixels for the dialog's font.
QRect ToPixels(const QWidget* dialog, int x, int y, int w, int h);

// Places a control and tags it with its id (0 for static texts without one).
void Place(QWidget* control, int id, int x, int y, int w, int h);

// Grows every text label of the dialog that its text does not fit, measured
// in the label's real font (dialog units are an average: a line of wide
// letters or digits can need more), and the dialog with them, keeping a
// margin of 4 units. Word-wrapped labels keep their width and grow downward.
// Nothing shrinks.
void FitTexts(QDialog* dialog);

// The child of dialog tagged with id, or nullptr.
QWidget* Control(const QWidget* dialog, int id);

template <class T>
T* Control(const QWidget* dialog, int id)
{
    return qobject_cast<T*>(Control(dialog, id));
}

}  // namespace dlu
