/*
 * Checks how a database location is split into host, port and folder, how file paths are built
 * from it, which values of the stock query setting are accepted, and how a location is read from
 * raw bytes. Each _data slot fills a table, and Qt Test then runs the slot of the same name once
 * per row. Only strings and byte arrays go into the functions under test and the class has no
 * fields, so rows do not depend on each other. Refusals show up in two ways: the stock query
 * throws std::invalid_argument, while reading a location gives an empty string.
 */
#include "base/bd/ubicacion.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

class TstUbicacion : public QObject
{
    Q_OBJECT
private slots:
    void leer_data();
    void leer();
    void rutas_data();
    void rutas();
    void consultaExistencias_data();
    void consultaExistencias();
    void ubicacionDeConexion_data();
    void ubicacionDeConexion();
};

// An empty host means a folder without a server, and port 0 means that the text gave none.
void TstUbicacion::leer_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("puerto");
    QTest::addColumn<QString>("carpeta");

    // Only the first colon separates the server. The second one belongs to the Windows folder, so
    // the folder comes out as C:\TRAMVEL2026.
    QTest::newRow("servidor con puerto") << "localhost/3055:C:\\TRAMVEL2026"
                                         << "localhost" << 3055 << "C:\\TRAMVEL2026";
    QTest::newRow("servidor sin puerto") << "srv:/srv/tramvel"
                                         << "srv" << 0 << "/srv/tramvel";
    QTest::newRow("carpeta linux") << "/srv/inventario"
                                   << "" << 0 << "/srv/inventario";
    // A single letter before the colon is a drive, not a host. "C:\TRAMVEL" stays whole as the
    // folder, while "srv:/srv/tramvel" is split.
    QTest::newRow("unidad windows") << "C:\\TRAMVEL"
                                    << "" << 0 << "C:\\TRAMVEL";
    QTest::newRow("unidad con barra") << "D:/datos"
                                      << "" << 0 << "D:/datos";
    QTest::newRow("ip") << "127.0.0.1/3050:/var/x"
                        << "127.0.0.1" << 3050 << "/var/x";
}

void TstUbicacion::leer()
{
    QFETCH(QString, texto);
    const auto u = bd::Ubicacion::leer(texto);
    // QTEST compares with the column of that name in the current row, so these names must match
    // those in leer_data.
    QTEST(u.host, "host");
    QTEST(u.puerto, "puerto");
    QTEST(u.carpeta, "carpeta");
}

void TstUbicacion::rutas_data()
{
    QTest::addColumn<QString>("ubicacion");
    QTest::addColumn<QString>("primera");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("compania");

    // The first command-line connection uses backslashes only for a Windows folder.
    QTest::newRow("servidor windows") << "localhost/3055:C:\\TRAMVEL2026"
                                      << "localhost/3055:C:\\TRAMVEL2026\\datos\\general.fdb"
                                      << "localhost/3055:C:\\TRAMVEL2026/datos/general.fdb"
                                      << "localhost/3055:C:\\TRAMVEL2026/datos/NOR/tramvel.fdb";
    QTest::newRow("embebida linux") << "/srv/inventario"
                                    << "/srv/inventario/datos/general.fdb"
                                    << "/srv/inventario/datos/general.fdb"
                                    << "/srv/inventario/datos/NOR/tramvel.fdb";
    QTest::newRow("servidor linux") << "db/3050:/srv/t"
                                    << "db/3050:/srv/t/datos/general.fdb"
                                    << "db/3050:/srv/t/datos/general.fdb"
                                    << "db/3050:/srv/t/datos/NOR/tramvel.fdb";
    // An empty location is no error here: the paths simply start at the root.
    QTest::newRow("sin ubicacion") << ""
                                   << "/datos/general.fdb"
                                   << "/datos/general.fdb"
                                   << "/datos/NOR/tramvel.fdb";
}

void TstUbicacion::rutas()
{
    QFETCH(QString, ubicacion);
    // With true the separator follows the kind of folder; without it the added part has forward
    // slashes even after C:\TRAMVEL2026.
    QTEST(bd::rutaGeneral(ubicacion, true), "primera");
    QTEST(bd::rutaGeneral(ubicacion), "general");
    QTEST(bd::rutaCompania(ubicacion, u"NOR"_s), "compania");
}

// A row fills either ruta or motivo, never both, and an empty ruta is what tells the test to
// expect an exception.
void TstUbicacion::consultaExistencias_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("ubicacion");
    QTest::addColumn<QString>("ruta");   // empty: refused
    QTest::addColumn<QString>("motivo"); // part of the refusal

    const QString local = u"/srv/inv"_s, red = u"srv/3050:/srv/inv"_s;
    // A bare code is looked up under the session's own location: "002" with /srv/inv gives
    // /srv/inv/datos/002/tramvel.fdb.
    QTest::newRow("codigo, local") << "002" << local << "/srv/inv/datos/002/tramvel.fdb"
                                   << "";
    QTest::newRow("codigo, servidor") << "SUR" << red << "srv/3050:/srv/inv/datos/SUR/tramvel.fdb"
                                      << "";
    // A full path on the session's server is accepted as written, even outside the session's
    // folder.
    QTest::newRow("misma base del servidor")
        << "srv/3050:D:\\otra\\base.fdb" << red << "srv/3050:D:\\otra\\base.fdb"
        << "";
    // Host names match without regard to case and a missing port counts as 3050, so SRV equals
    // srv/3050. The result keeps the spelling of the setting.
    QTest::newRow("mayusculas y puerto por omision")
        << "SRV:/otra/base.fdb" << red << "SRV:/otra/base.fdb"
        << "";
    QTest::newRow("los dos nombres de este equipo") << "127.0.0.1/3050:/otra/base.fdb"
                                                    << "localhost:/srv/inv"
                                                    << "127.0.0.1/3050:/otra/base.fdb"
                                                    << "";
    QTest::newRow("ruta local en sesion local") << "D:\\otra\\base.fdb"
                                                << "C:\\TRAMVEL"
                                                << "D:\\otra\\base.fdb"
                                                << "";

    // The reason has to name both servers, so that the reader sees which one was set and which one
    // is in use.
    QTest::newRow("otro equipo") << "otro/3050:/srv/inv/datos/SUR/tramvel.fdb" << red << ""
                                 << "señala el servidor otro/3050, distinto del de esta sesión "
                                    "(srv/3050)";
    QTest::newRow("otro puerto") << "srv/3051:/srv/inv/datos/SUR/tramvel.fdb" << red << ""
                                 << "distinto del de esta sesión";
    QTest::newRow("puerto que no es numero")
        << "srv/gds_db:/srv/inv/datos/SUR/tramvel.fdb" << red << ""
        << "no indica un puerto válido";
    // The digits equal the session's port, yet the sign alone is enough to refuse it.
    QTest::newRow("puerto con signo") << "srv/+3050:/srv/inv/datos/SUR/tramvel.fdb" << red << ""
                                      << "no indica un puerto válido";
    QTest::newRow("servidor desde sesion local") << "srv/3050:D:\\otra\\base.fdb" << local << ""
                                                 << "pero esta sesión usa una base de datos local";
    // Even localhost counts as a server, so a session that opens its files directly refuses it.
    QTest::newRow("servidor local desde sesion local")
        << "localhost:/srv/inv/datos/SUR/tramvel.fdb" << local << ""
        << "pero esta sesión usa una base de datos local";
    QTest::newRow("ruta local desde sesion en servidor")
        << "D:\\otra\\base.fdb" << red << ""
        << "pero esta sesión usa el servidor srv/3050";
    QTest::newRow("protocolo explicito") << "inet://otro:3050//x.fdb" << red << ""
                                         << "distinto del de esta sesión";
    // The server matches, so only the ".." steps cause this refusal.
    QTest::newRow("sube de carpeta en el servidor")
        << "srv/3050:/srv/inv/../../etc/x.fdb" << red << ""
        << "sube de carpeta";
    // A code becomes a folder name, so it must not contain steps. Joined to /srv/inv/datos, this
    // one would lead to /srv/tmp/x.
    QTest::newRow("codigo que sube de carpeta") << "../../tmp/x" << local << ""
                                                << "no es un código de compañía";
    QTest::newRow("codigo con barra invertida") << "..\\x" << local << ""
                                                << "no es un código de compañía";
    QTest::newRow("codigo punto punto") << ".." << red << ""
                                        << "no es un código de compañía";
}

void TstUbicacion::consultaExistencias()
{
    QFETCH(QString, valor);
    QFETCH(QString, ubicacion);
    QFETCH(QString, ruta);
    QFETCH(QString, motivo);
    try {
        // A value accepted by mistake fails here, since the path returned differs from the empty
        // ruta.
        QCOMPARE(bd::rutaConsultaExistencias(valor, ubicacion), ruta);
        // Catches a refusal reported as an empty path instead of an exception, which the
        // comparison above would let through.
        QVERIFY2(!ruta.isEmpty(), "aceptado");
    } catch (const std::invalid_argument &e) {
        const QString texto = QString::fromUtf8(e.what());
        // An exception in a row that expects a path fails here and prints its message.
        QVERIFY2(ruta.isEmpty(), e.what());
        QVERIFY2(texto.startsWith(u"La configuración CODIGO COMPANIA CONSULTA "
                                  "EXISTENCIAS ('%1')"_s.arg(valor)),
                 e.what());
        QVERIFY2(texto.contains(motivo), e.what());
        QVERIFY2(texto.endsWith(u"avise al administrador."_s), e.what());
    }
}

void TstUbicacion::ubicacionDeConexion_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("ubicacion");

    QTest::newRow("CR LF") << QByteArray("localhost/3055:C:\\TRAMVEL2026\r\n")
                           << "localhost/3055:C:\\TRAMVEL2026";
    // Linux editors end the line with LF alone: the location keeps its last character.
    QTest::newRow("LF") << QByteArray("/srv/inventario\n") << "/srv/inventario";
    QTest::newRow("CR") << QByteArray("/srv/inventario\r") << "/srv/inventario";
    QTest::newRow("sin fin de linea") << QByteArray("/srv/inventario") << "/srv/inventario";
    // One line end is removed at most. The LF left over makes the whole content unusable, so the
    // result is empty rather than "/srv/x".
    QTest::newRow("solo un fin de linea") << QByteArray("/srv/x\n\n") << "";
    QTest::newRow("blancos se quedan") << QByteArray(" /srv/x \r\n") << " /srv/x ";
    QTest::newRow("utf-8") << QByteArray("/srv/compañía\r\n") << "/srv/compañía";
    // The bytes F1 ED are not valid UTF-8, so they are read as Latin-1, ñ and í. The literal is
    // split because the "a" would otherwise be taken as another hex digit of \xed.
    QTest::newRow("latin-1") << QByteArray("C:\\Compa\xf1\xed"
                                           "a\r\n")
                             << "C:\\Compañía";
    QTest::newRow("vacio") << QByteArray() << "";
    QTest::newRow("solo el fin de linea") << QByteArray("\r\n") << "";
    QTest::newRow("dos lineas") << QByteArray("/srv/a\r\n/srv/b\r\n") << "";
    QTest::newRow("caracter de control") << QByteArray("/srv/\x01x\r\n") << "";
    // The length is given because the data contains zero bytes; without it the array would end
    // after eight bytes.
    QTest::newRow("binario") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << "";
    // The limit counts the text without its line end: these 257 bytes hold 255 characters and
    // pass.
    QTest::newRow("255 caracteres") << QByteArray(255, 'x') + "\r\n" << QString(255, u'x');
    QTest::newRow("256 caracteres") << QByteArray(256, 'x') + "\r\n"
                                    << "";
}

void TstUbicacion::ubicacionDeConexion()
{
    QFETCH(QByteArray, contenido);
    QTEST(bd::ubicacionDeConexion(contenido), "ubicacion");
}

QTEST_GUILESS_MAIN(TstUbicacion)
#include "tst_ubicacion.moc"
