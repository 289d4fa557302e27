/*
 * Checks how bd::dividirGuion cuts an SQL script into statements and which line it gives each. The
 * table in divide_data pairs scripts with the expected texts, and divide runs once per row,
 * gathering each piece's texto and comparing the whole list. So a missing, extra or reordered
 * statement fails too. The lineas test looks at linea alone, with one script that has comments,
 * blank lines and a string spanning two lines.
 */
#include "base/bd/guionsql.h"

#include <QTest>

class TstGuionSql : public QObject
{
    Q_OBJECT
private slots:
    void divide_data();
    void divide();
    void lineas();
};

void TstGuionSql::divide_data()
{
    QTest::addColumn<QString>("guion");
    QTest::addColumn<QStringList>("sentencias");

    QTest::newRow("simple") << "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);"
                            << QStringList{"CREATE TABLE A (X INTEGER)",
                                           "INSERT INTO A VALUES (1)"};
    QTest::newRow("sin terminador al final")
        << "SELECT 1 FROM RDB$DATABASE" << QStringList{"SELECT 1 FROM RDB$DATABASE"};
    QTest::newRow("punto y coma entre comillas")
        << "INSERT INTO T VALUES ('a;b', 'it''s;');"
        << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s;')"};
    QTest::newRow("comentarios con punto y coma")
        << "-- uno; dos\nSELECT 1 /* ; */ FROM RDB$DATABASE;\n-- final;"
        << QStringList{"-- uno; dos\nSELECT 1 /* ; */ FROM RDB$DATABASE"};
    // Pieces holding nothing but comments and blanks are dropped, so three semicolons outside the
    // comments still give an empty list.
    QTest::newRow("solo comentarios y blancos") << "  -- nada;\n/* otra; */ ;\n;" << QStringList{};
    // After SET TERM ^ the semicolon in "EXIT;" no longer ends a statement, only ^ does. Both SET
    // TERM lines are consumed, not returned, leaving two statements.
    QTest::newRow("set term") << "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; "
                                 "^\nSELECT 2 FROM RDB$DATABASE;"
                              << QStringList{"CREATE PROCEDURE P AS BEGIN EXIT; END",
                                             "SELECT 2 FROM RDB$DATABASE"};
    QTest::newRow("set term en minusculas y terminador doble")
        << "set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset term ; !!\n"
        << QStringList{"EXECUTE BLOCK AS BEGIN END"};
    QTest::newRow("set term tras comentarios")
        << "-- procedimientos;\n/* uno */\nSET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET "
           "TERM ; ^"
        << QStringList{"CREATE PROCEDURE P AS BEGIN END"};
    QTest::newRow("identificador entre comillas dobles")
        << "SELECT 1 AS \"a;b\" FROM RDB$DATABASE;"
        << QStringList{"SELECT 1 AS \"a;b\" FROM RDB$DATABASE"};
}

void TstGuionSql::divide()
{
    QFETCH(QString, guion);
    QFETCH(QStringList, sentencias);
    QStringList obtenidas;
    for (const auto &s : bd::dividirGuion(guion))
        obtenidas << s.texto;
    QCOMPARE(obtenidas, sentencias);
}

void TstGuionSql::lineas()
{
    const auto s =
        bd::dividirGuion("-- cabecera\n\nSELECT 1\n  FROM RDB$DATABASE;\n/* a\n b */\nSELECT "
                         "'x\ny' FROM RDB$DATABASE;\nSELECT 3 FROM RDB$DATABASE;");
    QCOMPARE(s.size(), 3);
    // The line of the statement's first word, past blank lines and comments.
    QCOMPARE(s.at(0).linea, 3);
    QCOMPARE(s.at(1).linea, 7);
    QCOMPARE(s.at(2).linea, 9);
}

QTEST_GUILESS_MAIN(TstGuionSql)
#include "tst_guionsql.moc"
