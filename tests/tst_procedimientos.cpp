/*
 * Builds a test program whose class declares no test functions.
 */
#include <QTest>
class TstProcedimientos : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TstProcedimientos)
#include "tst_procedimientos.moc"
