#include "uAplicacao.h"

#include "uEntrada.h"
#include "uPrincipal.h"
#include "unSistema.h"
#include "unUtilitarios.h"

namespace {

class TJanelasQt : public TJanelasIniciais {
public:
    void MostrarEntrada() override
    {
        TfrmEntrada entrada;
        entrada.exec();
    }
    void MostrarPrincipal() override
    {
        TfrmPrincipal principal;
        principal.ExecutarModal();
    }
};

} // namespace

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("torv"));
    setApplicationDisplayName(QString::fromUtf8(TituloSistema));
    InstalarDialogos(&m_dialogos);
}

TAplicacao::~TAplicacao()
{
    Sistema::FecharBaseDados();
    InstalarDialogos(nullptr);
}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(receptor ? receptor->objectName() : QString(), erro);
    }
    return false;
}

int TAplicacao::Executar()
{
    TJanelasQt janelas;
    Sistema::IniciarSistema(janelas);
    return 0;
}
