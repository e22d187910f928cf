#include "ui/kit/BrandMark.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Vorn {

QPixmap brandMarkPixmap(int side, qreal devicePixelRatio)
{
    const int deviceSide = int(std::lround(side * devicePixelRatio));
    QPixmap pixmap(deviceSide, deviceSide);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/brand/Vorn-icon-master.svg"));
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    return pixmap;
}

QHBoxLayout *makeBrandHeader(QWidget *parent, int logoSide)
{
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("vorn-brand-logo"));
    logo->setFixedSize(logoSide, logoSide);
    logo->setPixmap(brandMarkPixmap(logoSide, qApp->devicePixelRatio()));
    header->addWidget(logo, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *name = new QLabel(QStringLiteral("Vorn Mirlow"), parent);
    name->setObjectName(QStringLiteral("vorn-section-header"));
    auto *tagline = new QLabel(QObject::tr("Design software for live events."), parent);
    tagline->setObjectName(QStringLiteral("vorn-small-label"));
    titles->addWidget(name);
    titles->addWidget(tagline);
    titles->addStretch();
    header->addLayout(titles, 1);
    return header;
}

} // namespace Vorn
