#include "scene/data/SceneUnits.h"

#include <QRegularExpression>
#include <QSettings>

#include <array>
#include <cmath>

namespace Vorn {

namespace {

const QString kSceneUnitsSettingKey = QStringLiteral("SceneUnits/unit");

// Millimetres per unit for units 1..7; unit 0 and anything out of range is 1.
constexpr std::array<double, 7> kSceneUnitsMillimetres = {10.0, 1000.0, 304.8, 25.4, 304.8, 914.4, 1000000.0};

bool sceneUnitsHasTableEntry(int unit)
{
    return unit >= 1 && unit <= 7;
}

bool sceneUnitsInRange(int unit)
{
    return unsigned(unit) <= 7u;
}

// The metric unit in which a length of `mm` millimetres reads best.
int sceneUnitsMetricChoice(double mm)
{
    if (mm < 100.0)
        return SceneUnits::Millimetres;
    if (mm < 1000.0)
        return SceneUnits::Centimetres;
    if (mm < 1000000.0)
        return SceneUnits::Metres;
    return SceneUnits::Kilometres;
}

const QRegularExpression &sceneUnitsFeetInchesPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^\s*(-?\d*\.?\d+)\s*(?:'|ft)?\s*(?:(\d*\.?\d+)\s*(?:\"|in)?)?\s*$)re"));
    return pattern;
}

} // namespace

SceneUnits::SceneUnits(QObject *parent)
    : QObject(parent)
{
    load();
}

SceneUnits &SceneUnits::instance()
{
    static SceneUnits units;
    return units;
}

QString SceneUnits::unitName(int unit)
{
    switch (unit) {
    case Millimetres: return QStringLiteral("Millimetres (mm)");
    case Centimetres: return QStringLiteral("Centimetres (cm)");
    case Metres: return QStringLiteral("Metres (m)");
    case Feet: return QStringLiteral("Feet (ft)");
    case Inches: return QStringLiteral("Inches (in)");
    case FeetInches: return QStringLiteral("Feet + Inches (ft + in)");
    case Yards: return QStringLiteral("Yards (yd)");
    case Kilometres: return QStringLiteral("Kilometres (km)");
    default: return QString();
    }
}

QString SceneUnits::unitAbbreviation(int unit)
{
    switch (unit) {
    case Millimetres: return QStringLiteral("mm");
    case Centimetres: return QStringLiteral("cm");
    case Metres: return QStringLiteral("m");
    case Feet: return QStringLiteral("ft");
    case Inches: return QStringLiteral("in");
    case Yards: return QStringLiteral("yd");
    case Kilometres: return QStringLiteral("km");
    default: return QString(); // feet + inches carries its marks in the number text
    }
}

QStringList SceneUnits::unitNames()
{
    QStringList names;
    for (int unit = Millimetres; unit <= Kilometres; ++unit)
        names.append(unitName(unit));
    return names;
}

bool SceneUnits::isImperial(int unit)
{
    return unit >= Feet && unit <= Yards;
}

double SceneUnits::millimetresPerUnit(int unit)
{
    return sceneUnitsHasTableEntry(unit) ? kSceneUnitsMillimetres[size_t(unit - 1)] : 1.0;
}

double SceneUnits::fromInternal(double sceneLength, int unit)
{
    if (sceneUnitsHasTableEntry(unit))
        return (sceneLength * 0.1) / millimetresPerUnit(unit);
    return sceneLength * 0.1;
}

double SceneUnits::toInternal(double length, int unit)
{
    // Divides by 0.1 rather than multiplying by 10: stored values depend on it.
    if (sceneUnitsHasTableEntry(unit))
        return (length * millimetresPerUnit(unit)) / 0.1;
    return length / 0.1;
}

int SceneUnits::defaultDecimals(int unit)
{
    return unit == Millimetres ? 0 : 2;
}

QString SceneUnits::formatLength(double sceneLength, int unit, int decimals)
{
    const double mm = sceneLength * 0.1;
    if (unit == FeetInches) {
        const double feet = std::abs(mm) / 304.8;
        double whole = std::trunc(feet);
        double inches = (feet - whole) * 12.0;
        // Below this the inches print as 12.00 only through rounding; above it a
        // whole foot is the honest reading.
        if (inches >= 11.9999995) {
            whole += 1.0;
            inches = 0.0;
        }
        // The sign is written out rather than carried by the number: under one foot
        // the figure is 0, and a negated zero would print without its minus.
        QString feetText = QString::number(whole, 'f', 0);
        if (mm < 0.0)
            feetText.prepend(QLatin1Char('-'));
        return QStringLiteral("%1' %2\"").arg(feetText, QString::number(inches, 'f', decimals));
    }
    const double value = sceneUnitsHasTableEntry(unit) ? mm / millimetresPerUnit(unit) : mm;
    const QString text = QString::number(value, 'f', decimals);
    const QString abbreviation = unitAbbreviation(unit);
    if (abbreviation.isEmpty())
        return text;
    return text + QLatin1Char(' ') + abbreviation;
}

bool SceneUnits::parseLengthIn(const QString &text, int unit, double *out)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;

    if (unit == FeetInches) {
        const QRegularExpressionMatch match = sceneUnitsFeetInchesPattern().match(trimmed);
        if (!match.hasMatch())
            return false;
        bool ok = false;
        const double feet = match.captured(1).toDouble(&ok);
        if (!ok)
            return false;
        double inches = 0.0;
        const QString inchText = match.captured(2);
        if (!inchText.isEmpty()) {
            inches = inchText.toDouble(&ok);
            if (!ok)
                return false;
        }
        // From the sign bit, not a comparison with 0: "-0' 3\"" is minus three inches.
        const double sign = std::signbit(feet) ? -1.0 : 1.0;
        if (out)
            *out = 25.4 * (std::abs(feet) * 12.0 + inches) * sign / 0.1;
        return true;
    }

    const QString abbreviation = unitAbbreviation(unit);
    if (!abbreviation.isEmpty() && trimmed.endsWith(abbreviation, Qt::CaseInsensitive)) {
        trimmed.chop(abbreviation.size());
        trimmed = trimmed.trimmed();
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        return false;
    if (out)
        *out = toInternal(value, unit);
    return true;
}

int SceneUnits::autoUnit(double sceneLength, int unit)
{
    if (unit == FeetInches)
        return FeetInches;
    const double mm = std::abs(sceneLength) * 0.1;
    if (!(mm > 0.0))
        return unit;
    if (isImperial(unit)) {
        if (mm / 25.4 < 1.0 || mm / 304.8 < 1.0)
            return Inches;
        if (mm / 914.4 >= 1.0)
            return Yards;
        return Feet;
    }
    return sceneUnitsMetricChoice(mm);
}

double SceneUnits::pickDisplayUnit(double a, double b, int unit, int *outUnit)
{
    instance();

    const double mm = std::abs(a * b) * 0.1;
    if (unit != FeetInches && !(mm > 0.0)) {
        // Nothing to measure: one whole unit.
        if (sceneUnitsHasTableEntry(unit)) {
            if (outUnit)
                *outUnit = isImperial(unit) ? unit : sceneUnitsMetricChoice(millimetresPerUnit(unit));
            return millimetresPerUnit(unit) / 0.1;
        }
        if (outUnit)
            *outUnit = Millimetres;
        return 10.0;
    }

    int base = Millimetres;
    double size = 1.0;
    if (unit == FeetInches) {
        base = FeetInches;
        size = 304.8;
    } else if (unit == Feet || unit == Inches || unit == Yards) {
        if (mm / 25.4 < 1.0 || mm / 304.8 < 1.0) {
            base = Inches;
            size = 25.4;
        } else if (mm / 914.4 < 1.0) {
            base = Feet;
            size = 304.8;
        } else {
            base = Yards;
            size = 914.4;
        }
    } else {
        base = sceneUnitsMetricChoice(mm);
        size = millimetresPerUnit(base);
    }

    const double v = mm / size;
    double step = size;
    if (v > 0.0) {
        const double p = std::pow(10.0, std::floor(std::log10(v)));
        const double r = v / p;
        if (r <= 1.0)
            step = p * size;
        else if (r <= 2.0)
            step = (p + p) * size;
        else if (r <= 5.0)
            step = (p * 5.0) * size;
        else
            step = (p * 10.0) * size;
    }
    double result = step / 0.1;
    if (!(result > 0.0))
        result = size / 0.1;

    if (outUnit) {
        if (isImperial(unit)) {
            *outUnit = base;
        } else {
            const double resultMm = result * 0.1;
            *outUnit = resultMm > 0.0 ? sceneUnitsMetricChoice(resultMm) : unit;
        }
    }
    return result;
}

void SceneUnits::setUnit(int unit)
{
    if (unit == m_unit || !sceneUnitsInRange(unit))
        return;
    m_unit = unit;
    save();
    Q_EMIT changed();
}

QString SceneUnits::format(double sceneLength) const
{
    return formatLength(sceneLength, m_unit, defaultDecimals(m_unit));
}

QString SceneUnits::formatWithDecimals(double sceneLength, int decimals) const
{
    return formatLength(sceneLength, m_unit, decimals);
}

bool SceneUnits::parseLength(const QString &text, double *out) const
{
    return parseLengthIn(text, m_unit, out);
}

void SceneUnits::load()
{
    const QSettings settings;
    const int stored = settings.value(kSceneUnitsSettingKey, int(m_unit)).toInt();
    if (sceneUnitsInRange(stored))
        m_unit = stored;
}

void SceneUnits::save() const
{
    QSettings settings;
    settings.setValue(kSceneUnitsSettingKey, int(m_unit));
}

} // namespace Vorn
