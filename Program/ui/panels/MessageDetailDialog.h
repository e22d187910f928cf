#pragma once

#include "ui/kit/ThemedDialog.h"
#include "ui/panels/MessageDetail.h"

namespace Vorn {

// MessageDetailDialog: the details of a status message: its glyph and text,
// the catalogue's explanation, suggested steps and how-to (or a note that no
// details exist yet). The caller deletes it on close and opens it with open().
class MessageDetailDialog : public ThemedDialog
{
    Q_OBJECT

public:
    MessageDetailDialog(int kind, const QString &text, const MessageDetail &detail, QWidget *parent = nullptr);
};

} // namespace Vorn
