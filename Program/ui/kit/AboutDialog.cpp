#include "ui/kit/AboutDialog.h"

#include "ui/kit/BrandMark.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Vorn {

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Vorn Mirlow"));
    auto *layout = new QVBoxLayout(this);

    QHBoxLayout *header = makeBrandHeader(this, 64);
    layout->addLayout(header);
    layout->addSpacing(8);

    auto *version = new QLabel(tr("Version %1\nBuild %2")
                                   .arg(QCoreApplication::applicationVersion(),
                                        QStringLiteral("%1 %2").arg(QLatin1String(__DATE__), QLatin1String(__TIME__))),
                               this);
    version->setObjectName(QStringLiteral("vorn-about-version"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);
    layout->addSpacing(16);

    layout->addWidget(new QLabel(tr("Designed and built by the Vorn Mirlow developers."), this));
    auto *notice = new QLabel(tr("\u00A9 %1 Vorn Mirlow. All rights reserved.")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy"))),
                              this);
    notice->setObjectName(QStringLiteral("vorn-small-label"));
    layout->addWidget(notice);
    layout->addSpacing(8);

    auto *thanks = new QLabel(tr("Thanks to:\n    The Qt Project\n    SQLite\n    Assimp\n    Python and pybind11\n"
                                 "    GLM"),
                              this);
    thanks->setWordWrap(true);
    layout->addWidget(thanks);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace Vorn
