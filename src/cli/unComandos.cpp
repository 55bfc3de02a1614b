#include "unComandos.h"

#include "unExcecoes.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"

#include <QTextStream>
#include <functional>
#include <map>

namespace Comandos {

namespace {

QTextStream &Saida()
{
    static QTextStream saida(stdout);
    return saida;
}

QTextStream &Erro()
{
    static QTextStream erro(stderr);
    return erro;
}

int Uso()
{
    Erro() << "Uso: torvcli [--pasta PASTA] COMANDO\n"
              "Comandos:\n"
              "  info    pasta do programa, base de dados, versão, empresas e vínculos\n";
    Erro().flush();
    return 2;
}

qint64 Contar(const QString &tabela)
{
    return BancoDados()->OpenQuery(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM ") + tabela)
        ->Campo(QStringLiteral("QUANTIDADE"))
        .AsInteger();
}

int Info(const QStringList &)
{
    Saida() << "Pasta do programa: " << Pastas::Programa() << '\n';
    Saida() << "Base de dados: " << Sistema::CaminhoBanco() << '\n';
    Saida() << "Versão: " << TUtilitarios::VersaoSistema(true).trimmed() << '\n';
    Saida() << "Empresas: " << Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA <> 'R'")) << '\n';
    Saida() << "Vínculos: " << Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")) << '\n';
    Saida().flush();
    return 0;
}

using TComando = std::function<int(const QStringList &)>;

const std::map<QString, TComando> &Tabela()
{
    static const std::map<QString, TComando> comandos = {
        {QStringLiteral("info"), Info},
    };
    return comandos;
}

} // namespace

int Executar(const QStringList &argumentos)
{
    QStringList args = argumentos;
    if (args.size() >= 2 && args[0] == QLatin1String("--pasta")) {
        Pastas::DefinirPrograma(args[1]);
        args = args.mid(2);
    }
    if (args.isEmpty())
        return Uso();
    const auto comando = Tabela().find(args[0]);
    if (comando == Tabela().end()) {
        Erro() << "Comando desconhecido: " << args[0] << '\n';
        return Uso();
    }
    Sistema::DefinirFormatos();
    if (!Sistema::AbrirBaseDados()) {
        Erro() << "Não foi possível abrir a base de dados " << Sistema::CaminhoBanco()
               << ". Detalhes em " << TUtilitarios::CaminhoLogErro() << '\n';
        Erro().flush();
        return 1;
    }
    int codigo = 1;
    try {
        codigo = comando->second(args.mid(1));
    } catch (const EErro &erro) {
        Erro() << "Erro: " << erro.Mensagem() << '\n';
    } catch (const std::exception &erro) {
        Erro() << "Erro: " << erro.what() << '\n';
    }
    Erro().flush();
    Sistema::FecharBaseDados();
    return codigo;
}

} // namespace Comandos
