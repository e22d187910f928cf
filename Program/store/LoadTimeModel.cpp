#include "store/LoadTimeModel.h"

#include <QSettings>

#include <algorithm>
#include <numeric>

namespace Vorn {

namespace {

// Built-in weights, used while the settings hold none: per phase a constant in
// milliseconds, then milliseconds per megabyte of object data, per 1000 objects,
// per 1000 text objects and per 1000 3D objects.
constexpr double kLoadTimeModelDefaults[LoadPhaseTimes::kPhases][LoadTimeModel::kWeights] = {
    {4, 8, 0.3, 0, 0},  {2, 22, 0.8, 0, 0}, {2, 5, 3.5, 1, 1.5}, {1, 0, 1.2, 0, 0},
    {4, 4, 0.8, 0, 3}, {4, 0, 4.5, 8, 3},  {8, 0, 1.5, 2.5, 1.5},
};

// The fixed shares shown while learning is off; they add up to 100.
constexpr double kLoadTimeModelFixed[LoadPhaseTimes::kPhases] = {9, 20, 17, 7, 7, 28, 12};

constexpr double kLoadTimeModelRate = 0.35;

const QString kLoadTimeModelGroup = QStringLiteral("LoadTimeModel");

// Read once per process, at the first test.
bool loadTimeModelSwitchedOff()
{
    static const bool off = qEnvironmentVariableIntValue("VORN_NO_LEARNED_PROGRESS") != 0;
    return off;
}

QString loadTimeModelWeightKey(int phase, int index)
{
    return QStringLiteral("w%1_%2").arg(phase).arg(index);
}

std::array<double, LoadTimeModel::kWeights> loadTimeModelFeatures(const DocumentStore::FileStatistics &features)
{
    return {1.0, features.dataMegabytes, features.objectThousands, features.textObjectThousands,
            features.objects3DThousands};
}

} // namespace

double LoadPhaseTimes::total() const
{
    double sum = 0.0;
    for (double t : ms)
        sum += t;
    return sum;
}

LoadTimeModel &LoadTimeModel::instance()
{
    static LoadTimeModel model; // thread-safe one-time initialisation
    return model;
}

LoadTimeModel::LoadTimeModel(const QString &settingsFile, std::optional<bool> learningOff)
    : m_settingsFile(settingsFile), m_learningOff(learningOff)
{
    readWeights();
}

LoadTimeModel::~LoadTimeModel() = default;

std::unique_ptr<QSettings> LoadTimeModel::openSettings() const
{
    auto settings = m_settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                             : std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
    settings->beginGroup(kLoadTimeModelGroup);
    return settings;
}

bool LoadTimeModel::isDisabled() const
{
    return m_learningOff.has_value() ? *m_learningOff : loadTimeModelSwitchedOff();
}

void LoadTimeModel::readWeights()
{
    const std::unique_ptr<QSettings> settings = openSettings();
    for (int p = 0; p < LoadPhaseTimes::kPhases; ++p) {
        for (int i = 0; i < kWeights; ++i) {
            // A stored value that does not convert reads as 0.
            m_weights[size_t(p)][size_t(i)] =
                settings->value(loadTimeModelWeightKey(p, i), kLoadTimeModelDefaults[p][i]).toDouble();
        }
    }
}

void LoadTimeModel::writeWeights() const
{
    const std::unique_ptr<QSettings> settings = openSettings();
    for (int p = 0; p < LoadPhaseTimes::kPhases; ++p) {
        for (int i = 0; i < kWeights; ++i)
            settings->setValue(loadTimeModelWeightKey(p, i), m_weights[size_t(p)][size_t(i)]);
    }
}

LoadPhaseTimes LoadTimeModel::predictPhaseShares(const DocumentStore::FileStatistics &features) const
{
    LoadPhaseTimes times;
    if (isDisabled()) {
        std::copy(std::begin(kLoadTimeModelFixed), std::end(kLoadTimeModelFixed), times.ms.begin());
        return times;
    }
    const auto a = loadTimeModelFeatures(features);
    for (int p = 0; p < LoadPhaseTimes::kPhases; ++p) {
        const auto &w = m_weights[size_t(p)];
        times[p] = std::max(0.0, std::inner_product(w.begin(), w.end(), a.begin(), 0.0));
    }
    return times;
}

double LoadTimeModel::cumulativeFraction(const LoadPhaseTimes &times, int phase, double fraction)
{
    const double x = std::clamp(fraction, 0.0, 1.0);
    const int k = std::clamp(phase, 0, LoadPhaseTimes::kPhases - 1);
    const double total = times.total();
    // A prediction of (almost) nothing counts every phase as equal.
    if (total <= 1.0)
        return (k + x) / LoadPhaseTimes::kPhases;
    double done = x * times[k];
    for (int p = 0; p < k; ++p)
        done += times[p];
    return std::clamp(done / total, 0.0, 1.0);
}

void LoadTimeModel::learn(const DocumentStore::FileStatistics &features, const LoadPhaseTimes &measured)
{
    if (isDisabled())
        return;
    const auto a = loadTimeModelFeatures(features);
    double n = 0.0;
    for (double v : a)
        n += v * v;
    for (int p = 0; p < LoadPhaseTimes::kPhases; ++p) {
        if (!(measured[p] > 0.0))
            continue;
        auto &w = m_weights[size_t(p)];
        const double y = std::inner_product(w.begin(), w.end(), a.begin(), 0.0);
        const double d = (measured[p] - y) * kLoadTimeModelRate / n;
        for (int i = 0; i < kWeights; ++i) {
            const double next = w[size_t(i)] + d * a[size_t(i)];
            w[size_t(i)] = next > 0.0 ? next : 0.0;
        }
    }
    writeWeights();
}

double LoadTimeModel::scalar(const QString &name, double defaultValue) const
{
    if (isDisabled())
        return defaultValue;
    return openSettings()->value(QStringLiteral("scalar_") + name, defaultValue).toDouble();
}

void LoadTimeModel::updateScalar(const QString &name, double measured)
{
    if (isDisabled() || !(measured > 0.0))
        return;
    const std::unique_ptr<QSettings> settings = openSettings();
    const QString key = QStringLiteral("scalar_") + name;
    const double stored = settings->value(key, measured).toDouble();
    settings->setValue(key, stored + kLoadTimeModelRate * (measured - stored));
}

} // namespace Vorn
