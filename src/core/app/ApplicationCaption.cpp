/*
 * Returns the program title string, or the built-in caption when the table gives an empty one.
 */
#include "app/ApplicationCaption.h"

#include "app/ResourceIds.h"

namespace qlx {

std::string ApplicationCaption(const StringSource& strings) {
    std::string caption = strings.String(resource::string::kProgramTitle);
    return caption.empty() ? std::string(kDefaultApplicationCaption) : caption;
}

} // namespace qlx
