#pragma once

#include "common/MessageBoxService.h"
#include "transport/RegPaperModel.h"

#include <QDialog>

#include <string>

namespace qlx {

// The send dialog (template 145): names the printer (1058) and the paper (1057); OK sends the
// printer file to the printer and reports the outcome, Cancel closes it without sending. It
// opens on the top-left corner of its parent's client area. The rules are RegPaperModel's.
class CRegPaperDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = resource::send_controls::kTemplate;
    static constexpr int kControlPrinterName = resource::send_controls::kPrinterName;
    static constexpr int kControlPaperName = resource::send_controls::kPaperName;

    explicit CRegPaperDlg(platform::Spooler& spooler, QWidget* parent = nullptr);

    void SetFilePath(const std::string& path) { model_.SetFilePath(path); }
    void SetPrinterName(const std::string& name);
    void SetPaperName(const std::string& name);

    RegPaperModel& Model() { return model_; }
    // The send's outcome once OK ran.
    bool Sent() const { return sent_; }

    // OK: the send, with the windows painted but deaf while it runs, then its message.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    MessageBoxService messages_;
    RegPaperModel model_;
    bool sent_ = false;
};

} // namespace qlx
