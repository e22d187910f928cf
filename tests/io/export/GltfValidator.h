#pragma once

// The Khronos glTF validator, run under node on GLB files: an independent
// reader of the models the export writes. Installed for the tests by the
// project's set-up (VORN_GLTF_VALIDATOR_MODULES); callers skip without it.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct GltfVerdict
{
    int errors = -1;
    int triangles = -1;
    QString codes; // the error codes, comma-separated
};

inline bool gltfValidatorAvailable()
{
    return !qEnvironmentVariable("VORN_GLTF_VALIDATOR_MODULES").isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty();
}

// One verdict per file, in order; empty when the validator could not run.
inline QList<GltfVerdict> validateGltfFiles(const QStringList &paths)
{
    QProcess node;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), qEnvironmentVariable("VORN_GLTF_VALIDATOR_MODULES"));
    node.setProcessEnvironment(environment);
    node.start(QStringLiteral("node"),
               QStringList{QStringLiteral("-e"),
                           QStringLiteral("const fs=require('fs'),v=require('gltf-validator');(async()=>{"
                                          "for(const f of process.argv.slice(1)){const r=await v.validateBytes("
                                          "new Uint8Array(fs.readFileSync(f)),{externalResourceFunction:u=>"
                                          "Promise.reject(u)});console.log(r.issues.numErrors+' '+"
                                          "r.info.totalTriangleCount+' '+r.issues.messages.filter(m=>m.severity==0)"
                                          ".map(m=>m.code).join(','))}})()")}
                   + paths);
    if (!node.waitForFinished(120000))
        return {};
    QList<GltfVerdict> verdicts;
    for (const QByteArray &line : node.readAllStandardOutput().trimmed().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2)
            return {};
        verdicts.append({parts.at(0).toInt(), parts.at(1).toInt(), parts.size() > 2 ? QString::fromUtf8(parts.at(2)) : QString()});
    }
    return verdicts.size() == paths.size() ? verdicts : QList<GltfVerdict>();
}
