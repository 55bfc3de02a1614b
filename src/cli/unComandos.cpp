/*
 * Keeps the registry of torvcli commands, filled by static TRegistro and TRegistroDesenho objects,
 * and runs the chosen command around an opened database. Executar strips an optional leading
 * --pasta and answers help. It then picks the command whose words match most arguments, sets
 * formats and installs the envelope seal. Next it opens the database and runs the command,
 * catching EErro and std::exception. Finally it flushes both streams and closes the database.
 * Desenha repeats the same matching without setting the folder, so main can choose a graphical
 * application before Executar runs.
 */
#include "unComandos.h"

#include "unSelagemEnvelope.h"

#include "unAcompanhamentoTerminal.h"
#include "unCsv.h"
#include "unTarefa.h"

#include "unExcecoes.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace Comandos
{

namespace
{

// A function-local static, so registrations made by static objects in other source files find the
// table constructed whatever their initialization order.
std::vector<TComando> &Tabela()
{
    static std::vector<TComando> comandos;
    return comandos;
}

// The list of commands: asked for, on the standard output (exit 0); after a misuse, on the error
// output (exit 2).
int Uso(bool pedido)
{
    QTextStream &saida = pedido ? Saida() : Erro();
    saida << "Uso: torvcli [--pasta PASTA] COMANDO [ARGUMENTOS]\nComandos:\n";
    for (const TComando &c : Tabela())
        saida << "  " << c.nome.leftJustified(28) << ' ' << c.ajuda << '\n';
    saida.flush();
    return pedido ? 0 : 2;
}

// The registered command whose words start the arguments, the longest first.
const TComando *Encontrar(const QStringList &args, int &palavras)
{
    const TComando *melhor = nullptr;
    palavras = 0;
    for (const TComando &c : Tabela()) {
        const QStringList nome = c.nome.split(QLatin1Char(' '));
        // Names no longer than the best match so far are skipped, so a longer match replaces a
        // shorter one and, at equal length, the first registered wins; for example "arquivos
        // salvar --arquivo X" picks "arquivos salvar" with palavras 2 over "arquivos".
        if (nome.size() <= palavras || nome.size() > args.size())
            continue;
        if (args.mid(0, nome.size()) == nome) {
            melhor = &c;
            palavras = static_cast<int>(nome.size());
        }
    }
    return melhor;
}

QStringList &Desenhos()
{
    // Function-local for the same reason as the command table: static TRegistroDesenho objects
    // elsewhere append to it.
    static QStringList nomes;
    return nomes;
}

} // namespace

TRegistroDesenho::TRegistroDesenho(const QString &nome)
{
    Desenhos() << nome;
}

bool Desenha(const QStringList &argumentos)
{
    QStringList args = argumentos;
    // Only the first argument is checked for --pasta, as in Executar, and the folder itself is not
    // set here.
    if (args.size() >= 2 && args[0] == QLatin1String("--pasta"))
        args = args.mid(2);
    int palavras = 0;
    const TComando *comando = Encontrar(args, palavras);
    return comando && Desenhos().contains(comando->nome);
}

TRegistro::TRegistro(TComando comando)
{
    Tabela().push_back(std::move(comando));
}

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

int SaidaCsv(const TCsv &csv)
{
    // The text stream is flushed first so its buffered lines reach stdout before the CSV bytes
    // written through a separate QFile on the same descriptor.
    Saida().flush();
    QFile saida;
    if (!saida.open(stdout, QIODevice::WriteOnly))
        return 1;
    saida.write(csv.Bytes());
    saida.flush();
    return 0;
}

bool RetirarOpcao(QStringList &argumentos, const QString &opcao)
{
    return argumentos.removeAll(opcao) > 0;
}

bool ExecutarTarefa(TTarefa &tarefa, const QStringList &rotulos)
{
    TAcompanhamentoTerminal acompanhamento(rotulos);
    const bool ok = tarefa.Executar(acompanhamento);
    acompanhamento.Encerrar();
    return ok;
}

int Recusado(const QString &codigo, const QString &motivo)
{
    TTipoDialogo tipo = TTipoDialogo::Erro;
    Erro() << codigo << '\t' << TUtilitarios::TextoMensagem(codigo, tipo) << '\n';
    if (!motivo.isEmpty())
        Erro() << "  " << motivo << '\n';
    return 1;
}

QString ArquivoUnico(const QStringList &argumentos, const char *uso, int &saida)
{
    // An argument starting with -- is taken as a misplaced option, not a file name, and counts as
    // a usage error.
    if (argumentos.size() != 1 || argumentos[0].startsWith(QLatin1String("--"))) {
        Erro() << uso;
        saida = 2;
        return QString();
    }
    const QFileInfo informado(argumentos[0]);
    if (!informado.isFile()) {
        Erro() << "Arquivo não encontrado: " << argumentos[0] << '\n';
        saida = 1;
        return QString();
    }
    return informado.absoluteFilePath();
}

int Executar(const QStringList &argumentos)
{
    QStringList args = argumentos;
    if (args.size() >= 2 && args[0] == QLatin1String("--pasta")) {
        Pastas::DefinirPrograma(args[1]);
        args = args.mid(2);
    }
    // Help is recognized only when it is the whole remaining command line.
    if (args == QStringList{QStringLiteral("help")} || args == QStringList{QStringLiteral("--help")})
        return Uso(true);
    int palavras = 0;
    const TComando *comando = Encontrar(args, palavras);
    if (!comando) {
        // With no arguments at all only the usage is shown, without the unknown-command line.
        if (!args.isEmpty())
            Erro() << "Comando desconhecido: " << args.join(QLatin1Char(' ')) << '\n';
        return Uso(false);
    }
    Sistema::DefinirFormatos();
    InstalarSelagem(&TSelagemEnvelope::Padrao());
    if (!Sistema::AbrirBaseDados()) {
        Erro() << "Não foi possível abrir a base de dados " << Sistema::CaminhoBanco() << '.';
        if (QFile::exists(TUtilitarios::CaminhoLogErro()))
            Erro() << " Detalhes em " << TUtilitarios::CaminhoLogErro() << '.';
        Erro() << '\n';
        Erro().flush();
        Sistema::FecharBaseDados();
        return 1;
    }
    // Stays 1 when the command throws, so any caught exception ends the process with exit code 1.
    int codigo = 1;
    try {
        codigo = comando->executar(args.mid(palavras));
    } catch (const EErro &erro) {
        Erro() << "Erro: " << erro.Mensagem() << '\n';
    } catch (const std::exception &erro) {
        Erro() << "Erro: " << erro.what() << '\n';
    }
    // Both streams are flushed before the database closes, so a command's output is not lost if
    // closing fails.
    Saida().flush();
    Erro().flush();
    Sistema::FecharBaseDados();
    return codigo;
}

} // namespace Comandos
