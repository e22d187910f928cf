#include "ui/panels/MessageDetailDialog.h"

#include "ui/kit/StatusOverlay.h"
#include "ui/kit/ThemeManager.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Vorn {

MessageDetailDialog::MessageDetailDialog(int kind, const QString &text, const MessageDetail &detail, QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(detail.title.isEmpty() ? tr("Details") : detail.title);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *glyph = new QLabel(StatusOverlay::glyph(kind), this);
    glyph->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: bold;")
                             .arg(ThemeManager::cssRgba(StatusOverlay::kindColour(kind))));
    header->addWidget(glyph, 0, Qt::AlignTop);
    auto *message = new QLabel(text, this);
    message->setWordWrap(true);
    header->addWidget(message, 1);
    layout->addLayout(header);

    auto *explanation = new QLabel(detail.explanation.isEmpty()
                                       ? tr("No additional details have been added for this message yet.")
                                       : detail.explanation,
                                   this);
    explanation->setWordWrap(true);
    explanation->setObjectName(QStringLiteral("vorn-form-label"));
    layout->addWidget(explanation);

    const auto section = [this, layout](const QString &heading, const QString &body) {
        auto *title = new QLabel(heading, this);
        title->setObjectName(QStringLiteral("vorn-section-header"));
        layout->addWidget(title);
        auto *content = new QLabel(body, this);
        content->setWordWrap(true);
        layout->addWidget(content);
    };
    if (!detail.steps.isEmpty()) {
        QStringList numbered;
        for (int i = 0; i < detail.steps.size(); ++i)
            numbered.append(QStringLiteral("%1. %2").arg(i + 1).arg(detail.steps[i]));
        section(tr("SUGGESTED SOLUTION"), numbered.join(QLatin1Char('\n')));
    }
    if (!detail.howTo.isEmpty())
        section(tr("HOW-TO"), detail.howTo);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace Vorn
