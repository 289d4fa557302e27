/*
 * Reads the locations offered at sign-in and runs the dialog that signs the user in. The
 * constructor builds the fields, fills the server combo from SERVIDORES.cfg and reports trouble
 * with that file through the data module's interlocutor, leaving the location to be typed. Keys
 * pass through one table, m_teclas, whether a child or the dialog gets them, and F2 and the button
 * meet in sBitBtn1Click. There the typed values go to nucleo::AperturaSesion first; only when no
 * exception comes back is the location stored and the dialog accepted.
 */
#include "programa/acceso.h"

#include "base/nucleo/aperturasesion.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "base/plataforma/archivos.h"
#include "base/plataforma/confianza.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

// Walks the bytes once and lets agregar close a line at each CR or LF. "A\r\nB\n\nC" gives "A",
// "B" and an empty entry: the LF after the CR is stepped over, and C stays behind in linea because
// no line end follows it.
ListaServidores ListaServidores::leer(const QByteArray &contenido)
{
    ListaServidores r;
    QByteArray linea;
    int numero = 0;
    auto agregar = [&] {
        // Counts kept and left-out lines alike, so the numbers in descartadas are line numbers of
        // the file.
        ++numero;
        // Written by hand on Windows (ANSI) or by our installer (UTF-8).
        QStringDecoder utf8(QStringDecoder::Utf8);
        // hasError tells something only once the conversion to QString has run, so this line must
        // come first. A byte F1 followed by "o" is an error in UTF-8; the line is then read again
        // as Latin-1 and gives "ño". The decoder is new for each line, so an error does not carry
        // over to the next.
        QString texto = utf8(linea);
        if (utf8.hasError())
            texto = QString::fromLatin1(linea);
        // A tab is a control character too: a line holding one is left out whole, not trimmed.
        const bool control = std::any_of(texto.cbegin(), texto.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        if (texto.size() > 255 || control)
            r.descartadas << numero;
        else
            r.lineas << texto;
        linea.clear();
    };
    for (qsizetype i = 0; i < contenido.size(); ++i) {
        const char b = contenido.at(i);
        if (b == '\r' || b == '\n') {
            agregar();
            if (b == '\r')
                ++i; // the LF of a CR LF pair, or whatever byte follows
        } else {
            linea.append(b);
        }
    }
    return r;
}

QString ListaServidores::aviso(const QString &ruta) const
{
    constexpr int kPrimeras = 5;
    const QString archivo = QDir::toNativeSeparators(ruta);
    if (descartadas.isEmpty())
        return {};
    if (descartadas.size() == 1)
        return u"La línea %1 de %2 no es una ubicación válida (más de 255 caracteres "
               "o caracteres de control) y no se ofrece."_s.arg(descartadas.first())
                   .arg(archivo);
    QStringList primeras;
    for (int n : descartadas.mid(0, kPrimeras))
        primeras << QString::number(n);
    QString lista = primeras.join(u", "_s);
    if (descartadas.size() > kPrimeras)
        lista += u" y %1 más"_s.arg(descartadas.size() - kPrimeras);
    // The path and the list go in through one arg call, which replaces both in a single pass: a
    // "%3" inside the path stays as it is.
    return u"%1 líneas de %2 no son ubicaciones válidas (más de 255 caracteres o "
           "caracteres de control) y no se ofrecen: %3."_s.arg(descartadas.size())
               .arg(archivo, lista);
}

Tfacceso::Tfacceso(Tfdm &fdm, QWidget *padre)
    : QDialog(padre, Qt::FramelessWindowHint | Qt::Dialog)
    , m_fdm(fdm)
{
    setObjectName(u"facceso"_s);
    setWindowTitle(u"Control de acceso"_s);
    // Closing deletes the dialog, so it has to be created with new and not touched afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(377, 214);
    setStyleSheet(u"#facceso { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                  "stop:0 #f4f7fb, stop:1 #c9d8ee); border: 1px solid #6a86b8; }"_s);

    Tusua = new QLineEdit(this);
    Tusua->setObjectName(u"Tusua"_s);
    TClave = new QLineEdit(this);
    TClave->setObjectName(u"TClave"_s);
    TClave->setEchoMode(QLineEdit::Password);
    sBitBtn1 = new QPushButton(u"F2:Entrar"_s, this);
    sBitBtn1->setObjectName(u"sBitBtn1"_s);
    // With auto-default off on both buttons, QDialog has no default button to press by itself when
    // Enter arrives; eventFilter decides what Enter does.
    sBitBtn1->setAutoDefault(false);
    sBitBtn2 = new QPushButton(u"Esc: Salir"_s, this);
    sBitBtn2->setObjectName(u"sBitBtn2"_s);
    sBitBtn2->setAutoDefault(false);
    Servidor = new QComboBox(this);
    Servidor->setObjectName(u"Servidor"_s);
    Servidor->setEditable(true);
    TCia = new QLineEdit(u"NOR"_s, this);
    TCia->setObjectName(u"TCia"_s);
    TCia->setMaxLength(3);
    LEstado = new QLabel(u"Conectando con el servidor..."_s, this);
    LEstado->setObjectName(u"LEstado"_s);
    LEstado->setVisible(false);

    auto *titulo = new QLabel(u"<b>Control de acceso</b>"_s, this);
    auto *g = new QGridLayout(this);
    g->addWidget(titulo, 0, 0, 1, 3);
    g->addWidget(new QLabel(u"Servidor : "_s, this), 1, 0);
    g->addWidget(Servidor, 1, 1, 1, 2);
    g->addWidget(new QLabel(u"Usuario : "_s, this), 2, 0);
    g->addWidget(Tusua, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Clave : "_s, this), 3, 0);
    g->addWidget(TClave, 3, 1, 1, 2);
    g->addWidget(new QLabel(u"Compañía: "_s, this), 4, 0);
    g->addWidget(TCia, 4, 1);
    g->addWidget(sBitBtn1, 5, 1);
    g->addWidget(sBitBtn2, 5, 2);
    g->addWidget(LEstado, 6, 0, 1, 3);

    // This order also steers Enter, because eventFilter calls focusNextChild: from Tusua to
    // TClave, then to sBitBtn1, where one more Enter clicks.
    setTabOrder(Tusua, TClave);
    setTabOrder(TClave, sBitBtn1);
    setTabOrder(sBitBtn1, sBitBtn2);
    setTabOrder(sBitBtn2, Servidor);
    setTabOrder(Servidor, TCia);
    for (QWidget *w : {static_cast<QWidget *>(Tusua),
                       static_cast<QWidget *>(TClave),
                       static_cast<QWidget *>(sBitBtn1),
                       static_cast<QWidget *>(sBitBtn2),
                       static_cast<QWidget *>(Servidor),
                       static_cast<QWidget *>(TCia)})
        w->installEventFilter(this);
    // The line edit exists since setEditable(true) and is an object of its own: the filter on the
    // combo does not see events delivered to it.
    if (Servidor->lineEdit())
        Servidor->lineEdit()->installEventFilter(this);

    connect(sBitBtn1, &QPushButton::clicked, this, &Tfacceso::sBitBtn1Click);
    connect(sBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    m_teclas.asignar(Qt::Key_F2, [this] { sBitBtn1Click(); });
    m_teclas.asignar(Qt::Key_Escape, [this] { reject(); });

    // The locations this installation offers.
    const QString ruta =
        plataforma::ajustes::archivoInstalacion(m_fdm.Diraplicacion(), u"SERVIDORES.cfg"_s);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        m_fdm.interlocutor().informacion(u"No se encontró el archivo "_s + ruta);
    } else if (const QString motivo = plataforma::motivoDesconfianza(ruta); !motivo.isEmpty()) {
        // A list others can write would send this user's password wherever they chose.
        m_fdm.interlocutor().informacion(
            u"No se ofrece la lista de servidores de %1: %2. Escriba la ubicación "
            "o pida al administrador que corrija los permisos."_s.arg(
                QDir::toNativeSeparators(ruta), motivo));
    } else {
        const ListaServidores lista = ListaServidores::leer(f.readAll());
        Servidor->addItems(lista.lineas);
        if (!lista.lineas.isEmpty())
            Servidor->setCurrentIndex(0);
        if (const QString aviso = lista.aviso(ruta); !aviso.isEmpty())
            m_fdm.interlocutor().informacion(aviso);
    }
    // Needs the fixed size set above. For 377 x 214 rect().center() is (188, 106), so an area
    // centred on (959, 519) puts the corner at (771, 413).
    if (QScreen *p = screen())
        move(p->availableGeometry().center() - rect().center());
    Tusua->setFocus();
}

// Sees key presses before the child does. m_teclas goes first, so its keys work whichever field
// has the focus; returning true ends the event here, and what nobody took goes on to the child.
bool Tfacceso::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto *e = static_cast<QKeyEvent *>(evento);
    if (m_teclas.atender(e))
        return true;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && e->modifiers() == Qt::NoModifier) {
        const bool edicion = objeto == Tusua || objeto == TClave || objeto == TCia ||
                             objeto == Servidor || objeto == Servidor->lineEdit();
        if (edicion) {
            focusNextChild();
            return true;
        }
        if (auto *b = qobject_cast<QPushButton *>(objeto)) {
            b->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// QDialog rejects on Escape by itself; holding that key back leaves the decision to m_teclas
// alone.
void Tfacceso::keyPressEvent(QKeyEvent *evento)
{
    if (!m_teclas.atender(evento) && evento->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(evento);
}

void Tfacceso::recordarUbicacion(const QString &servidor)
{
    namespace ajustes = plataforma::ajustes;
    const QString ubicacion = QString::fromLatin1(ajustes::propios::kUbicacion);
    const QString carpeta = m_fdm.Diraplicacion();
    // An install folder that only the administrator may write keeps its conexion.cfg as he
    // left it: the location this user chose stays in the user's own settings, which are
    // read first. Where the user may write the folder, conexion.cfg holds it, as always.
    QString error;
    if (ajustes::carpetaEscribible(carpeta)) {
        error = plataforma::escribirArchivo(ajustes::archivoInstalacion(carpeta, u"conexion.cfg"_s),
                                            servidor.toUtf8() + "\r\n");
        // The user's own value would hide the file just written, so it is emptied, but only after
        // the write succeeded; if that fails, the old value still stands.
        if (error.isEmpty())
            error = ajustes::propios::escribir(ubicacion, {});
    } else {
        error = ajustes::propios::escribir(ubicacion, servidor);
    }
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

void Tfacceso::sBitBtn1Click()
{
    LEstado->setVisible(true);
    // Paints the status label at once: ingresar runs before control returns to the event loop, so
    // an ordinary update would come too late.
    repaint();
    try {
        const QString servidor = Servidor->currentText();
        nucleo::AperturaSesion(m_fdm).ingresar({servidor,
                                                Tusua->text(),
                                                TClave->text(),
                                                TCia->text(),
                                                nucleo::Ingreso::Origen::Dialogo});
        // Reached only if ingresar did not throw, so a location that failed is not stored. An
        // exception from here also keeps the dialog open, although the sign-in itself has gone
        // through.
        recordarUbicacion(servidor);
    } catch (const std::exception &e) {
        m_fdm.ENoManejada(e); // the dialog stays open, as typed, for another try
        return;
    }
    accept();
}
