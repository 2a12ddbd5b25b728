#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <utility>
#include <vector>

#include "AppFixture.h"

// Runs the real program on a script in the sandbox, offscreen, and reads the state files it wrote.
class ScriptedRunTest : public ::testing::Test {
protected:
    struct Result {
        int exitCode = -1;
        QString errors;
    };

    QProcess* Start(const QString& script, const QStringList& pathArgs,
                    const QString& name = QStringLiteral("s")) {
        const QString file = box.Host(QStringLiteral(".%1.script").arg(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();
        auto* process = new QProcess;
        QStringList environment = box.Environment();
        for (const auto& [name, value] : environmentOverrides) {
            environment.removeIf([&](const QString& v) { return v.startsWith(name + QLatin1Char('=')); });
            environment << name + QLatin1Char('=') + value;
        }
        process->setEnvironment(environment);
        QStringList args{QStringLiteral("--device-root"), QString::fromStdString(box.root()),
                         QStringLiteral("--script"), file};
        args << pathArgs;
        process->start(QStringLiteral(ORVANEL_BINARY), args);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    static Result Finish(QProcess* process) {
        Result r;
        EXPECT_TRUE(process->waitForFinished(60000));
        r.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        r.errors = QString::fromUtf8(process->readAllStandardError());
        delete process;
        return r;
    }
    Result Run(const QString& script, const QStringList& pathArgs = {}) {
        return Finish(Start(script, pathArgs));
    }

    QString StateFile(const QString& name) const { return box.Host(QStringLiteral(".%1.json").arg(name)); }
    QJsonObject State(const QString& name) const {
        QFile f(StateFile(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    static QStringList Names(const QJsonObject& state) {
        QStringList names;
        for (const auto& p : state[QStringLiteral("pictures")].toArray())
            names << p.toObject()[QStringLiteral("name")].toString();
        return names;
    }
    // The leading answer takes the first run's file-type question.
    QString Script(const QString& body) const {
        return QStringLiteral("answer cancel\n") + body + QStringLiteral("\nquit\n");
    }
    QString StateLine(const QString& name) const { return QStringLiteral("state ") + StateFile(name); }

    void SixPictures() {
        for (int i = 0; i < 6; ++i) box.WriteJpeg(QStringLiteral("Six/p%1.jpg").arg(i), 32, 24);
    }

    apptest::Sandbox box;
    // Variables the program gets in place of the test's own.
    std::vector<std::pair<QString, QString>> environmentOverrides;
};
