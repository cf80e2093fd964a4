/*
 * Installs Qt's own Spanish translations through installQtSpanish, then checks that a
 * QDialogButtonBox labels its standard Yes, No and Cancel buttons in Spanish. Mnemonic ampersands
 * are removed before comparing.
 */
#include "platform/translation.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

// Qt's own texts in Spanish.
class TestTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardButtonsReadSpanish()
    {
        QVERIFY(installQtSpanish());
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sí"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("No"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
