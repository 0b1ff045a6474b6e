#pragma once

#include "app/Messages.h"

#include <deque>
#include <string>
#include <vector>

namespace qlx::testing {

// Records every message the core shows; questions take the next queued answer (No when none
// is left).
class RecordingSink : public MessageSink {
public:
    struct Message {
        MessageIcon icon;
        std::string text;
    };
    bool Show(MessageIcon icon, const std::string& text) override {
        shown.push_back({icon, text});
        if (icon != MessageIcon::Question || answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<Message> shown;
    std::deque<bool> answers;
};

} // namespace qlx::testing
