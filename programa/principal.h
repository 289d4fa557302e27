#pragma once

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class PanelDegradado;
class Tfdm;
class TfdmArt;
class Tdmctrinv;
namespace mensajes {
class SondeoMensajes;
}
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QAction;
class QBoxLayout;
class QGridLayout;
class QMenu;
class QPrinter;

/// The MDI frame of the program: company, user and branch on top, the command buttons on
/// the left, the status bar and revision at the bottom. Every working window opens inside
/// it, through one table of commands (comandos.cpp) from which the menus, the buttons, the
/// Alt accelerators and the access checks are built. Its first activation signs in and sets
/// up the session.
class Tfprincipal : public QMainWindow
{
    Q_OBJECT
public:
    /// Makes a new working window for a command (an MDI child owned by the main window).
    using Fabrica = std::function<QWidget *(Tfprincipal &)>;

    /// One command of the main window: its menu item, its large button and Alt accelerator,
    /// its access check, and the window it opens or what the frame does. A command with
    /// neither is inert: chosen, it does nothing after its check.
    struct Comando
    {
        enum class Panel { Ninguno, Arriba, Izquierda };

        QString nombre{}; ///< the command, as `ejecutar` takes it
        QString menu{};   ///< menu path ("&Documentos/&Entradas"); empty: no menu item
        QString accion{}; ///< object name of the menu item (or of the shortcut)
        QString texto{};  ///< caption of the menu item; "-" is a separator
        QKeySequence atajo{};
        QString ayuda{}; ///< tool tip of the menu item
        Panel panel = Panel::Ninguno;
        int posicion = 0; ///< order of the large button in its panel
        QString boton{};  ///< object name of the large button
        QString textoBoton{};
        char acelerador = 0; ///< letter of the small plain button that clicks the large one
        int posicionAcelerador = 0;
        std::optional<int> opcion{}; ///< access option of module INVENTARIO
        bool soloSinPunto = false;   ///< only for users without an assigned control point
        bool conHijas = false;       ///< enabled only while child windows are open
        bool deshabilitado = false;
        bool oculto = false;          ///< the button and its accelerator are hidden
        bool atajoDelControl = false; ///< the focused control handles the keys itself
        Fabrica ventana{};
        std::function<void(Tfprincipal &)> hacer{};
    };
    /// The command table, in menu order.
    static const QList<Comando> &comandos();

    /// `fdm`, `fdmArt` and `dmctrinv`: the core, article and inventory-control data modules
    /// the set-up connects and the windows work with. `parametros`: the command line without the
    /// program (location, user, password, company).
    Tfprincipal(Tfdm &fdm,
                TfdmArt &fdmArt,
                Tdmctrinv &dmctrinv,
                const QStringList &parametros,
                QWidget *padre = nullptr);
    ~Tfprincipal() override;

    /// Runs a command of the command table ("entradas", "salidas", "bodegas", ...).
    void ejecutar(const QString &comando);
    /// The support chat, opened from the error dialog with `linea` added to its question.
    void abrirChat(const QString &linea);
    /// Puts another window behind a command of this main window (tests).
    void sustituirVentana(const QString &comando, Fabrica fabrica);

    /// The set-up of the first activation: sign-in, connections, configuration, session.
    /// Runs again at each activation until it completes.
    void FormActivate();
    bool configurado() const { return m_configurado; }
    /// The message check of the first activation and of the poll timer (messaging).
    std::function<void()> revisarMensajes;
    mensajes::SondeoMensajes *sondeoMensajes() const { return m_sondeo; }
    /// How the program ends when the login is cancelled, the user is unknown or the start
    /// cannot open a session.
    std::function<void()> terminar;

    QMdiArea *mdi() const { return m_mdi; }
    /// The program's printer, set up with "Configurar impresora..." and printed on by the
    /// grids of every window the main window opens.
    QPrinter *impresora() const { return m_impresora.get(); }
    QAction *accion(const QString &nombre) const { return m_acciones.value(nombre); }
    QPushButton *boton(const QString &nombre) const { return m_botones.value(nombre); }
    /// The vendor's web page of the installation (setting "PaginaWeb").
    static QString paginaWeb();

    // Controls the set-up fills.
    PanelDegradado *AdvPanel1, *AdvPanel2, *AdvPanel3;
    QLineEdit *ECompania, *EUsuario, *EAgen;
    QLabel *Label3, *Label6, *LabRevision, *Image2, *Image6, *estado;

signals:
    /// The set-up finished and the session is complete.
    void listo();

protected:
    void changeEvent(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construirMenus();
    void construirPaneles();
    void construirBotones(QBoxLayout *fila, QBoxLayout *columna, QGridLayout *pequenos);
    void accionesDeVentana();
    void listarVentanas();
    void organizarIconos();
    void ordenar(Qt::Orientation orientacion);
    void minimizarTodas();
    void portapapeles(const QString &operacion);
    void configurarImpresora();
    void recargarConfiguracion();
    void pasosDeInicio();
    /// Scans left in the station's journal by an earlier session: stored now, and said.
    void revisarPendientes();
    bool modoLineaDeComandos() const;
    void terminarPrograma();
    void aplicarColores();

    Tfdm &m_fdm;
    TfdmArt &m_fdmArt;
    Tdmctrinv &m_dmctrinv;
    QStringList m_parametros;
    QMdiArea *m_mdi;
    QHash<QString, Fabrica> m_sustitutas;
    QHash<QString, QAction *> m_acciones;
    QHash<QString, QPushButton *> m_botones;
    QHash<int, QPushButton *> m_aceleradores; // Alt+letter -> large button
    QList<QAction *> m_conHijas;              // actions enabled only while children are open
    QMenu *m_menuVentana = nullptr;
    QList<QAction *> m_listaVentanas; // one per open child, rebuilt as the menu opens
    std::unique_ptr<QPrinter> m_impresora;
    mensajes::SondeoMensajes *m_sondeo = nullptr;
    bool m_configurado = false;
    bool m_configurando = false;
    bool m_terminando = false; // the set-up ended the program: no activation runs it again
};
