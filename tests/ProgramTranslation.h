// The program's own translation from the build, installed for a test's life: "ru" the
// Russian plural forms of the texts with a count (%n), which the program loads whenever
// it speaks Russian, "en" the English. The test program defines KELVARO_QM_DIR, the
// folder lrelease writes them to.
#pragma once

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace kelvaro::test {

class TProgramTranslation {
public:
    explicit TProgramTranslation(const char* language) {
        const QString file = QStringLiteral(KELVARO_QM_DIR "/kelvaro_%1.qm").arg(QLatin1String(language));
        Loaded_ = Translator_.load(file);
        EXPECT_TRUE(Loaded_) << "no translation " << file.toStdString();
        if (Loaded_) {
            QCoreApplication::installTranslator(&Translator_);
        }
    }
    ~TProgramTranslation() {
        if (Loaded_) {
            QCoreApplication::removeTranslator(&Translator_);
        }
    }
    TProgramTranslation(const TProgramTranslation&) = delete;
    TProgramTranslation& operator=(const TProgramTranslation&) = delete;

private:
    QTranslator Translator_;
    bool Loaded_ = false;
};

}  // namespace kelvaro::test
