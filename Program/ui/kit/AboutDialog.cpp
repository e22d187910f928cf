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

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("vorn-about-logo"));
    logo->setFixedSize(64, 64);
    logo->setPixmap(brandMarkPixmap(64, qApp->devicePixelRatio()));
    header->addWidget(logo, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *name = new QLabel(QStringLiteral("Vorn Mirlow"), this);
    name->setObjectName(QStringLiteral("vorn-section-header"));
    auto *tagline = new QLabel(tr("Design software for live events."), this);
    tagline->setObjectName(QStringLiteral("vorn-small-label"));
    titles->addWidget(name);
    titles->addWidget(tagline);
    titles->addStretch();
    header->addLayout(titles, 1);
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
