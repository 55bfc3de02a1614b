#include "unSistema.h"

#include "unConfiguracao.h"
#include "unDialogos.h"
#include "unExcecoes.h"
#include "unFBUtils.h"
#include "unPastas.h"
#include "unUtilitarios.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <atomic>
#include <memory>

namespace Sistema
{

namespace
{
std::unique_ptr<TIbxUtils> g_banco;
std::atomic_bool g_encerrar = false;

// TORC.ini holds a few short settings: a file beyond this is not one, and is not read into memory.
constexpr qint64 kTamanhoMaximoIni = 64 * 1024;

QStringList LerLinhas(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EErro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    if (arquivo.size() > kTamanhoMaximoIni)
        throw EErro(QStringLiteral("O arquivo %1 é grande demais para um arquivo de configuração (mais de %2 bytes).")
                        .arg(caminho)
                        .arg(kTamanhoMaximoIni));
    QTextStream entrada(&arquivo);
    QStringList linhas;
    while (!entrada.atEnd())
        linhas << entrada.readLine();
    return linhas;
}
} // namespace

void RepararEstadosMovimento(TDBUtils &banco)
{
    const int reparados = banco.ExecSql(QStringLiteral(
        "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE IC_ESTADO_MOVIMENTO IS NULL"));
    if (reparados > 0)
        TUtilitarios::RegistrarReparo(
            QStringLiteral("%1 vínculo(s) sem estado de movimento gravado passaram ao estado 0 (fora do recolhimento).")
                .arg(reparados));
}

void DefinirFormatos()
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(brasil);
}

QString CaminhoBanco()
{
    const QString servidor = qEnvironmentVariable("TORV_BANCO");
    return servidor.isEmpty() ? Pastas::Caminho(QStringLiteral("BD/TORV.FDB")) : servidor;
}

bool AbrirBaseDados()
{
    try {
        FecharBaseDados();
        // The connection must close while QtSql still exists, before static destruction.
        static const bool fechamentoRegistrado = [] {
            qAddPostRoutine(FecharBaseDados);
            return true;
        }();
        (void)fechamentoRegistrado;
        g_banco = std::make_unique<TIbxUtils>();
        DefinirBancoDados(g_banco.get());
        const QString ini = Pastas::Caminho(QStringLiteral("TORC.ini"));
        if (!QFile::exists(ini)) {
            Dialogos().CaixaErroSistema(QStringLiteral("Arquivo TORC.ini não existente."),
                                        QStringLiteral("TORV Eletrônica - Arquivo não encontrado"));
            return false;
        }
        const QStringList linhas = LerLinhas(ini);
        g_banco->DatabaseName = CaminhoBanco();
        g_banco->UserName = qEnvironmentVariable("TORV_USUARIO", QStringLiteral("SYSDBA"));
        g_banco->Password = qEnvironmentVariable("TORV_SENHA", QStringLiteral("pavonkey"));
        g_banco->Connect();
        g_banco->LogSql = LerConfiguracao(linhas);
        try {
            RepararEstadosMovimento(*g_banco);
        } catch (const std::exception &erro) {
            // The readers take a Null state as 0: the program works without the mend.
            TUtilitarios::RegistrarReparo(QStringLiteral("Os estados de movimento nulos não puderam ser reparados: ") +
                                          QString::fromUtf8(erro.what()));
        }
        return true;
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(QStringLiteral("AbrirBaseDados"), erro);
        return false;
    }
}

void FecharBaseDados()
{
    if (!g_banco)
        return;
    try {
        g_banco->Disconnect();
    } catch (const std::exception &) {
        // the connection is closed below in any case
    }
    DefinirBancoDados(nullptr);
    g_banco.reset();
}

bool ExisteEmpresa()
{
    return !BancoDados()->OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG02_EMPRESA"))->Vazio();
}

void SolicitarEncerramento()
{
    g_encerrar = true;
}

bool EncerramentoSolicitado()
{
    return g_encerrar;
}

void IniciarSistema(TJanelasIniciais &janelas)
{
    DefinirFormatos();
    if (!AbrirBaseDados())
        return;
    janelas.BaseAberta();
    Pastas::CriarPastasTrabalho();
    try {
        if (!ExisteEmpresa() && !EncerramentoSolicitado())
            janelas.MostrarEntrada();
        if (ExisteEmpresa() && !EncerramentoSolicitado())
            janelas.MostrarPrincipal();
    } catch (const std::exception &erro) {
        TUtilitarios::TratarExcecao(QStringLiteral("IniciarSistema"), erro);
    }
}

} // namespace Sistema
