#pragma once

#include "app/Messages.h"

namespace qlx {

// The media list refresh runs inside a publication, while the wait guard drops input; its
// report is shown in a message box once the publication has returned.
class AfterPublishMessages final : public MessageSink {
public:
    bool Show(MessageIcon icon, const std::string& text) override;
};

} // namespace qlx
