#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include "platform/qt/PlainToolTip.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/dialog/Dialog.h"

namespace {

// Names from outside that Qt would take for markup: bold text, and a picture read from the disk.
const QString kNames[] = {QStringLiteral("x<b>/<i>holiday</i>.jpg"),
                          QStringLiteral("<img src=\"/etc/hostname\">.jpg"), QStringLiteral("a & b <c>")};

TEST(PlainText, MessageBoxesShowTheirTextAsWritten) {
    platform::QtUi ui(QStringLiteral("Orvanel"), [] { return nullptr; });
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            format = label->textFormat();
            shown = label->text();
            box->done(QMessageBox::Ok);
        });
        ui.MessageBox(name, QString(), platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown, name);
    }
}

TEST(PlainText, ToolTipsShowTheTextAsWritten) {
    for (const QString& name : kNames) {
        QTextDocument shown;
        shown.setHtml(platform::PlainToolTip(name));
        EXPECT_EQ(shown.toPlainText(), name);
        EXPECT_TRUE(shown.toHtml().contains(QStringLiteral("&lt;"))) << name.toStdString();
    }
    EXPECT_EQ(platform::PlainToolTip(QString()), QString());
}

// A dialog's static texts take names and file texts: none is read as markup.
TEST(PlainText, DialogStaticsAreTextOnly) {
    static const res::DialogTemplate t{998,
                                       0,
                                       100,
                                       40,
                                       "System",
                                       8,
                                       0,
                                       {{1000, res::ControlKind::Static, 0, 2, 2, 90, 10},
                                        {1001, res::ControlKind::Static, 0, 2, 14, 90, 10, res::kNotify}}};
    class StaticDlg : public platform::CDialog {
    public:
        StaticDlg() : CDialog(t, nullptr) {}
        const char* ClassName() const override { return "StaticDlg"; }
        std::vector<Qt::TextFormat> formats;

    protected:
        void OnInitDialog() override {
            for (int id : {1000, 1001}) {
                auto* label = Item<QLabel>(id);
                label->setText(kNames[1]);
                formats.push_back(label->textFormat());
            }
            EndDialog(2);
        }
    } dlg;
    dlg.DoModal();
    EXPECT_EQ(dlg.formats, (std::vector<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}

}  // namespace
