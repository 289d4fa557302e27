// inventario: the inventory-control client.
//
// Until the main window arrives, the program signs in from the command line (location,
// user, password, company) and shows the company it reached.

#include "core/db/errorbd.h"
#include "core/db/firebird.h"
#include "core/db/ubicacion.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Control de inventario"));
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        QMessageBox::information(nullptr, QStringLiteral("Control de inventario"),
                                 QStringLiteral("Uso: inventario ubicación usuario clave compañía"));
        return 2;
    }
    const QString &ubicacion = args.at(1), &usuario = args.at(2), &clave = args.at(3),
                  &compania = args.at(4);
    QString texto;
    fb::Conexion general, empresa;
    try {
        general.conectar({bd::rutaGeneral(ubicacion, true), usuario, clave});
        empresa.conectar({bd::rutaCompania(ubicacion, compania), usuario, clave});
        const QString nombre =
            general.valor(QStringLiteral("SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"),
                          {compania})
                .toString();
        texto = QStringLiteral("Compañía: %1\nUsuario: %2").arg(nombre, usuario);
    } catch (const bd::ErrorBD &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Control de inventario"), e.texto());
        return 1;
    }
    QLabel ventana(texto);
    ventana.setWindowTitle(QStringLiteral("Control Inventario Tramvel 2024"));
    ventana.setMinimumSize(480, 200);
    ventana.setAlignment(Qt::AlignCenter);
    ventana.show();
    return app.exec();
}
