#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Vorn {

// SceneUnits: the application-wide display unit for lengths and the conversions,
// formatting and parsing that every length field, readout, ruler and grid uses.
// Stored lengths are scene units of 0.1 mm; the display unit only changes what
// the user sees and types. Units are passed as plain ints so that stored values
// outside the enumeration survive the trip: the static functions treat them as
// millimetres with an empty name, and the instance never adopts them.
// The order of the floating-point operations below is deliberate: callers and
// stored files rely on the exact doubles they produce (0.3 mm is 2.9999999999999996).
class SceneUnits : public QObject
{
    Q_OBJECT

public:
    enum Unit : int {
        Millimetres = 0,
        Centimetres = 1,
        Metres = 2,
        Feet = 3,
        Inches = 4,
        FeetInches = 5,
        Yards = 6,
        Kilometres = 7,
    };

    // The application uses instance(); a separate object is only for tests and
    // tools that must not share the process-wide choice. Starts at millimetres,
    // then reads the setting.
    explicit SceneUnits(QObject *parent = nullptr);

    static SceneUnits &instance();

    static QString unitName(int unit);
    static QString unitAbbreviation(int unit);
    static QStringList unitNames();
    static bool isImperial(int unit);
    static double millimetresPerUnit(int unit);

    static double fromInternal(double sceneLength, int unit);
    static double toInternal(double length, int unit);
    static int defaultDecimals(int unit);
    static QString formatLength(double sceneLength, int unit, int decimals);
    // parseLengthIn: text typed in `unit` into scene units; `out` is written only on success.
    [[nodiscard]] static bool parseLengthIn(const QString &text, int unit, double *out);
    // autoUnit: a readable unit for the length within the family of `unit`.
    static int autoUnit(double sceneLength, int unit);
    // pickDisplayUnit: a rounded grid or ruler step (scene units) for the raw length
    // a * b, and the unit to label it in.
    static double pickDisplayUnit(double a, double b, int unit, int *outUnit = nullptr);

    int unit() const { return m_unit; }
    // Ignores the current value and anything outside 0..7; otherwise saves and emits changed().
    void setUnit(int unit);
    double toDisplay(double sceneLength) const { return fromInternal(sceneLength, m_unit); }
    double fromDisplay(double length) const { return toInternal(length, m_unit); }
    QString format(double sceneLength) const;
    QString formatWithDecimals(double sceneLength, int decimals) const;
    [[nodiscard]] bool parseLength(const QString &text, double *out) const;

    // The setting lives in the native settings store, not in the application's INI file.
    void load();
    void save() const;

Q_SIGNALS:
    void changed();

private:
    qint32 m_unit = Millimetres;
};

} // namespace Vorn
