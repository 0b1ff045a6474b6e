#pragma once

#include "editor/SpinAcceleration.h"

#include <QObject>

class QToolButton;
class QWidget;

namespace qlx {

// A pair of spin arrows drawn into an empty placeholder control of a dialog template. A
// press steps once at once and again at the button's repeat rate while it is held, each
// repeat going further as SpinAcceleration says; the placeholder keeps the control's number,
// so enabling it enables both arrows.
class CSpinArrows final : public QObject {
    Q_OBJECT
public:
    explicit CSpinArrows(QWidget& placeholder);

    QToolButton* Up() const { return up_; }
    QToolButton* Down() const { return down_; }

Q_SIGNALS:
    // `steps` steps at once: 1 for a press, more for a long hold.
    void Stepped(bool up, int steps);

private:
    void OnPressed(QToolButton* button, bool up);
    void OnReleased(QToolButton* button);

    SpinAcceleration acceleration_;
    bool holding_ = false;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

} // namespace qlx
