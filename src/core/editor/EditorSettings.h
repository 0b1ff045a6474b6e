#pragma once

#include "app/PaperEditor.h"

#include <cstdint>

namespace qlx {

// EditorSettings (the unit, the separator and the model's constants) comes with the
// editor's hand-off record.

// Paper kinds as entries of the kind list: 0 continuous, 1 die-cut, 2 black mark. Any other
// entry (none selected included) means continuous tape.
inline int16_t KindFromSelection(int selection) {
    return selection == 1 ? int16_t{75} : selection == 2 ? int16_t{76} : int16_t{74};
}
inline int SelectionFromKind(int kind) {
    return kind == 75 ? 1 : kind == 76 ? 2 : 0;
}

} // namespace qlx
