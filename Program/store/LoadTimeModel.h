#pragma once

#include "store/DocumentStore.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class QSettings;

namespace Vorn {

// LoadPhaseTimes: milliseconds for each of the seven phases of opening a project
// (0 to 4 the document store's load, 5 building the views, 6 the first picture);
// a prediction or a measurement.
struct LoadPhaseTimes
{
    static constexpr int kPhases = 7;
    std::array<double, kPhases> ms{};

    double &operator[](int phase) { return ms[size_t(phase)]; }
    double operator[](int phase) const { return ms[size_t(phase)]; }
    double total() const;
};

// LoadTimeModel: predicts how long each phase of opening a project takes from the
// file's quick statistic (a linear model per phase: a constant plus milliseconds
// per unit of each of the four features), so that one progress bar can run across
// all phases, and learns from every completed open. It also keeps a few learned
// single durations ("scalars") for the start-up sequence. What it learns goes to
// the settings group "LoadTimeModel" at once. A non-zero integer in
// VORN_NO_LEARNED_PROGRESS switches learning off for the whole process: fixed
// predictions, nothing stored, scalars at their defaults. GUI thread only.
class LoadTimeModel
{
public:
    static constexpr int kWeights = 5;

    // The process-wide model over the application's default settings.
    static LoadTimeModel &instance();

    // A model of its own over an INI settings file (empty: the application's
    // default settings), so that tests and tools never touch the user's settings.
    // learningOff overrides the environment switch when set.
    explicit LoadTimeModel(const QString &settingsFile = QString(), std::optional<bool> learningOff = std::nullopt);
    ~LoadTimeModel();
    LoadTimeModel(const LoadTimeModel &) = delete;
    LoadTimeModel &operator=(const LoadTimeModel &) = delete;

    bool isDisabled() const;

    // Predicted milliseconds per phase; negative results become 0.
    LoadPhaseTimes predictPhaseShares(const DocumentStore::FileStatistics &features) const;
    // Overall progress 0..1 of the given phase (0..6) at the given fraction of it.
    static double cumulativeFraction(const LoadPhaseTimes &times, int phase, double fraction);
    // One normalised least-mean-squares step towards the measured times (phases
    // measured as 0 or less are left alone); stores all weights.
    void learn(const DocumentStore::FileStatistics &features, const LoadPhaseTimes &measured);

    double scalar(const QString &name, double defaultValue) const;
    // Moves the stored scalar towards the measurement (weight 0.35) and stores it.
    void updateScalar(const QString &name, double measured);

    void readWeights();
    void writeWeights() const;

    double weight(int phase, int index) const { return m_weights[size_t(phase)][size_t(index)]; }

private:
    std::unique_ptr<QSettings> openSettings() const;

    QString m_settingsFile;
    std::optional<bool> m_learningOff;
    std::array<std::array<double, kWeights>, LoadPhaseTimes::kPhases> m_weights{};
};

} // namespace Vorn
