#include "app/DisclaimerDialog.h"

#include "app/services/AppSettings.h"
#include "ui/kit/BrandMark.h"
#include "ui/kit/ThemeManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vorn {

DisclaimerDialog::DisclaimerDialog(QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(QStringLiteral("Welcome to Vorn Mirlow"));
    setModal(true);
    setMinimumWidth(460);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 24, 28, 20);
    outer->setSpacing(14);

    outer->addLayout(makeBrandHeader(this, 56));

    const QString paragraphs[] = {
        QStringLiteral("Equipment cost keeps many people out of live-event design. Vorn Mirlow aims to lower that "
                       "barrier: it is built to run well on modest hardware and to cost less than the alternatives."),
        QStringLiteral("Vorn Mirlow will be a paid product in the future, with both perpetual and subscription "
                       "licences, so you can choose the model that suits you. Prices are not set yet; they will be "
                       "kept as low as possible."),
        QStringLiteral("This is a beta release. It is not yet a complete solution; with your feedback we aim to make "
                       "it feature complete."),
    };
    // One text in three paragraphs: all three in the ordinary text style.
    for (const QString &text : paragraphs) {
        auto *paragraph = new QLabel(text, this);
        paragraph->setWordWrap(true);
        outer->addWidget(paragraph);
    }

    auto *link = new QLabel(
        QStringLiteral("<a href=\"%1\">See what's planned on the roadmap \u2192</a>").arg(QStringLiteral(VORN_ROADMAP_URL)),
        this);
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                  | Qt::LinksAccessibleByKeyboard);
    outer->addWidget(link);
    outer->addSpacing(4);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    m_dontShowAgain = new QCheckBox(QStringLiteral("Don't show this again"), this);
    bottom->addWidget(m_dontShowAgain);
    bottom->addStretch();
    auto *continueButton = new QPushButton(QStringLiteral("Continue"), this);
    continueButton->setDefault(true);
    continueButton->setAutoDefault(true);
    connect(continueButton, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(continueButton);
    outer->addLayout(bottom);
}

bool DisclaimerDialog::dontShowAgain() const
{
    return m_dontShowAgain && m_dontShowAgain->isChecked();
}

void showDisclaimerIfNeeded(QWidget *parent)
{
    AppSettings settings = loadAppSettings();
    if (settings.dismissedVersion > 0)
        return;
    ThemeManager::instance(); // styled even before any other window exists
    DisclaimerDialog dialog(parent);
    dialog.exec();
    if (!dialog.dontShowAgain())
        return;
    settings.dismissedVersion = 1;
    QString error;
    if (!saveAppSettings(settings, &error))
        qWarning("Disclaimer: the dismissal could not be stored: %s", qPrintable(error));
}

} // namespace Vorn
