#include "library/GenericLibraryCatalogs.h"

#include "library/UserLibraryStore.h"
#include "scene/data/SpeakerProfile.h"
#include "scene/data/TrussProfile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

struct GenericTrussSection
{
    const char *key;
    const char *label;
    CrossSectionShape shape;
    double width;
    double height;
    double chord;
};

struct GenericTrussLength
{
    const char *key;
    const char *label;
    double length;
};

struct GenericSpeakerEntry
{
    const char *key;
    const char *folder;
    SpeakerProfile profile;
};

SpeakerProfile genericLineArray(const char *name, const char *family, double widthMm, double heightMm,
                                double depthMm, double weight, double coverageH, double maxSpl, double power)
{
    SpeakerProfile p;
    p.name = QString::fromLatin1(name);
    p.manufacturer = QStringLiteral("Generic");
    p.model = p.name;
    p.family = QString::fromLatin1(family);
    p.cabinetKind = SpeakerCabinetKind::LineArray;
    p.width = widthMm * 10.0;
    p.height = heightMm * 10.0;
    p.depth = depthMm * 10.0;
    p.weightKg = weight;
    p.splayAngles = {0, 0.5, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    p.coverageH = coverageH;
    p.coverageV = 10;
    p.maxSPL = maxSpl;
    p.impedance = 8;
    p.powerRating = power;
    p.maxElements = 0;
    p.maxLoadKg = 0;
    p.flyable = true;
    const double largest = *std::max_element(p.splayAngles.cbegin(), p.splayAngles.cend());
    p.rearHeight = p.height - 2.0 * p.depth * std::tan(largest / 2.0 * std::numbers::pi / 180.0);
    return p;
}

SpeakerProfile genericCabinet(const char *name, const char *family, SpeakerCabinetKind kind, double width,
                              double height, double depth, double weight, double coverageH, double coverageV,
                              double maxSpl, double impedance, double power, int maxElements, double maxLoad,
                              bool flyable, QList<double> splays = {})
{
    SpeakerProfile p;
    p.name = QString::fromLatin1(name);
    p.manufacturer = QStringLiteral("Generic");
    p.model = p.name;
    p.family = QString::fromLatin1(family);
    p.cabinetKind = kind;
    p.width = width;
    p.height = height;
    p.rearHeight = height;
    p.depth = depth;
    p.weightKg = weight;
    p.splayAngles = splays;
    p.coverageH = coverageH;
    p.coverageV = coverageV;
    p.maxSPL = maxSpl;
    p.impedance = impedance;
    p.powerRating = power;
    p.maxElements = maxElements;
    p.maxLoadKg = maxLoad;
    p.flyable = flyable;
    return p;
}

const QList<GenericTrussSection> &genericTrussSections()
{
    static const QList<GenericTrussSection> sections = {
        {"12in-box", "12in Box", CrossSectionShape::Square, 3048, 3048, 500},
        {"20-5in-box", "20.5in Box", CrossSectionShape::Square, 5207, 5207, 500},
        {"triangle", "Triangle", CrossSectionShape::Triangular, 3000, 3000, 500},
        {"curved", "Curved", CrossSectionShape::Circular, 3000, 3000, 500},
    };
    return sections;
}

const QList<GenericTrussLength> &genericTrussLengths()
{
    static const QList<GenericTrussLength> lengths = {
        {"20cm", "20cm", 2000},  {"50cm", "50cm", 5000},   {"1m", "1m", 10000},     {"1-5m", "1.5m", 15000},
        {"2m", "2m", 20000},     {"3m", "3m", 30000},      {"4m", "4m", 40000},     {"5m", "5m", 50000},
        {"8m", "8m", 80000},     {"10m", "10m", 100000},   {"1ft", "1ft", 3048},    {"2ft", "2ft", 6096},
        {"3ft", "3ft", 9144},    {"4ft", "4ft", 12192},    {"5ft", "5ft", 15240},   {"6ft", "6ft", 18288},
        {"10ft", "10ft", 30480}, {"12ft", "12ft", 36576},  {"15ft", "15ft", 45720}, {"20ft", "20ft", 60960},
    };
    return lengths;
}

const QList<GenericSpeakerEntry> &genericSpeakers()
{
    using K = SpeakerCabinetKind;
    static const QList<GenericSpeakerEntry> speakers = {
        {"8la", "Audio/Generic/Line Array", genericLineArray("Line Array 8in", "generic-8la", 560, 220, 400, 20, 110, 135, 600)},
        {"10la", "Audio/Generic/Line Array", genericLineArray("Line Array 10in", "generic-10la", 750, 280, 450, 33, 100, 139, 900)},
        {"12la", "Audio/Generic/Line Array", genericLineArray("Line Array 12in", "generic-12la", 1150, 350, 520, 52, 90, 144, 1400)},
        {"18sub-flown", "Audio/Generic/Subwoofers",
         genericCabinet("Flown Sub 18in", "generic-12la", K::Subwoofer, 11500, 5500, 7000, 90, 0, 0, 140, 8, 1600, 0, 0, true, {0})},
        {"2x18sub", "Audio/Generic/Subwoofers",
         genericCabinet("Ground Sub 2x18in", "generic-ground-sub", K::Subwoofer, 13000, 5500, 9000, 140, 0, 0, 145, 4, 3200, 0, 0, false)},
        {"5ps", "Audio/Generic/Point Source",
         genericCabinet("Compact Point Source 5in", "", K::PointSource, 1800, 3000, 1900, 6, 100, 100, 120, 16, 200, 0, 0, true)},
        {"12ps", "Audio/Generic/Point Source",
         genericCabinet("Point Source 12in", "", K::PointSource, 3800, 6000, 3800, 24, 90, 50, 133, 8, 800, 0, 0, true)},
        {"15ps", "Audio/Generic/Point Source",
         genericCabinet("Point Source 15in", "", K::PointSource, 4500, 7200, 4500, 34, 90, 40, 136, 8, 1000, 0, 0, true)},
        {"8la-flybar", "Audio/Generic/Rigging",
         genericCabinet("Flybar 8in Line Array", "generic-8la", K::Flybar, 5600, 600, 6000, 9, 0, 0, 0, 0, 0, 12, 400, true)},
        {"10la-flybar", "Audio/Generic/Rigging",
         genericCabinet("Flybar 10in Line Array", "generic-10la", K::Flybar, 7500, 800, 7000, 16, 0, 0, 0, 0, 0, 16, 700, true)},
        {"12la-flybar", "Audio/Generic/Rigging",
         genericCabinet("Flybar 12in Line Array", "generic-12la", K::Flybar, 11500, 1000, 9000, 32, 0, 0, 0, 0, 0, 24, 1500, true)},
    };
    return speakers;
}

int genericCatalogsResult(int written)
{
    return written > 0 ? written : -1;
}

} // namespace

QByteArray genericSpeakerThumbnail(const SpeakerProfile &profile)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double w = profile.width;
    const double h = profile.height;
    if (w > 0.0 && h > 0.0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(128, 128);
        const double scale = std::min(204.8 / w, 204.8 / h);
        painter.scale(scale, scale);
        painter.translate(-w / 2.0, -h / 2.0);
        QPen pen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(QColor(70, 70, 70, 60));
        painter.drawRect(QRectF(0, 0, w, h));
        painter.setBrush(Qt::NoBrush);
        const auto circle = [&painter](double x, double y, double r) { painter.drawEllipse(QPointF(x, y), r, r); };
        switch (profile.cabinetKind) {
        case SpeakerCabinetKind::LineArray: {
            const double r = std::min(0.16 * w, 0.38 * h);
            for (double x : {0.2 * w, 0.8 * w}) {
                circle(x, 0.5 * h, r);
                circle(x, 0.5 * h, 0.35 * r);
            }
            painter.drawRect(QRectF(0.42 * w, 0.12 * h, 0.16 * w, 0.76 * h));
            break;
        }
        case SpeakerCabinetKind::Subwoofer: {
            const int n = w > 1.6 * h ? 2 : 1;
            const double r = std::min(0.8 * w / (2 * n), 0.4 * h);
            for (int i = 0; i < n; ++i) {
                circle((i + 0.5) * w / n, 0.5 * h, r);
                circle((i + 0.5) * w / n, 0.5 * h, 0.35 * r);
            }
            break;
        }
        case SpeakerCabinetKind::PointSource: {
            const double r = 0.38 * w;
            circle(0.5 * w, h - 0.5 * w, r);
            circle(0.5 * w, h - 0.5 * w, 0.35 * r);
            painter.drawRect(QRectF(0.2 * w, 0.08 * h, 0.6 * w, h - w - 0.12 * h));
            break;
        }
        case SpeakerCabinetKind::Flybar: {
            const double r = std::min(0.02 * w, 0.25 * h);
            for (int i = 1; i <= 5; ++i)
                circle(i * w / 6.0, 0.5 * h, r);
            break;
        }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

int installGenericTrussCatalog(UserLibraryStore *store)
{
    if (!store)
        return -1;
    int written = 0;
    for (const GenericTrussSection &section : genericTrussSections()) {
        const QString label = QString::fromUtf8(section.label);
        const QString folder = QStringLiteral("Generic Truss/%1").arg(label);
        for (const GenericTrussLength &length : genericTrussLengths()) {
            TrussProfile profile;
            profile.name = QStringLiteral("%1 Truss \u2014 %2").arg(label, QString::fromUtf8(length.label));
            profile.shape = section.shape;
            profile.width = section.width;
            profile.height = section.height;
            profile.chordDiameter = section.chord;
            profile.length = length.length;
            const QString id = QStringLiteral("generic-truss-%1-%2").arg(QLatin1String(section.key), QLatin1String(length.key));
            if (!store->exportAsset(id, profile.name, TrussProfile::toJson(profile), QByteArray(),
                                    QStringLiteral("Straight Truss"), folder, QByteArray(), QString()))
                return genericCatalogsResult(written);
            ++written;
        }
    }
    return written;
}

int installGenericSpeakerCatalog(UserLibraryStore *store)
{
    if (!store)
        return -1;
    int written = 0;
    for (const GenericSpeakerEntry &entry : genericSpeakers()) {
        const QString id = QStringLiteral("generic-speaker-%1").arg(QLatin1String(entry.key));
        if (!store->exportAsset(id, entry.profile.name, SpeakerProfile::toJson(entry.profile),
                                genericSpeakerThumbnail(entry.profile), QStringLiteral("Speaker"),
                                QString::fromLatin1(entry.folder), QByteArray(), QString()))
            return genericCatalogsResult(written);
        ++written;
    }
    return written;
}

} // namespace Vorn
