// torvcli envelope verificar|abrir|criar: the sealed envelopes bound for the bank.
#include "unComandos.h"

#include "unEnvelopadorZEV.h"
#include "unEnvelope.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Comandos
{
namespace
{

const char *const UsoVerificar = "Uso: torvcli envelope verificar ARQUIVO\n";
const char *const UsoAbrir = "Uso: torvcli envelope abrir ARQUIVO COMPONENTE PASTA [--nra IDENTIFICADOR]\n";
const char *const UsoCriar = "Uso: torvcli envelope criar SAIDA COMPONENTE... [--par CHAVE=VALOR]...\n";

// Prints the usage line and returns 2, which keeps misuse apart from refusals and from the exit 1
// of the other commands.
int Uso(const char *uso)
{
    Erro() << uso;
    return 2;
}

int Verificar(const QStringList &argumentos)
{
    // Exactly one argument is accepted: the envelope path.
    if (argumentos.size() != 1)
        return Uso(UsoVerificar);
    TEnvelopadorZEV envelopador;
    envelopador.Caminho = QFileInfo(argumentos[0]).absoluteFilePath();
    TDescricaoEnvelope descricao;
    // Descrever can fill in the components and properties even when the seal does not match.
    const bool confere = envelopador.Descrever(descricao);
    // The command refuses without listing only when the check failed and nothing was described. A
    // mismatching seal with components still prints its listing and is refused at the end.
    if (!confere && descricao.componentes.isEmpty())
        return Recusado(envelopador.Resultado(), envelopador.Motivo());
    Saida() << "Envelope: " << envelopador.Caminho << '\n';
    Saida() << "Componentes:\n";
    for (const auto &componente : descricao.componentes)
        Saida() << "  " << componente.nome << '\t' << componente.tamanho << " bytes\n";
    Saida() << "Propriedades do selo:\n";
    for (const auto &propriedade : descricao.propriedades)
        Saida() << "  " << propriedade.indice << '\t' << propriedade.nome << '\t' << propriedade.valor << '\n';
    Saida() << "Selo: " << (confere ? "confere" : "não confere") << '\n';
    // The listing is flushed before the possible refusal so it is written out ahead of the error
    // output.
    Saida().flush();
    return confere ? 0 : Recusado(envelopador.Resultado(), envelopador.Motivo());
}

int Abrir(const QStringList &argumentos)
{
    QStringList args = argumentos;
    QString nra;
    // --nra may appear anywhere. Its value is taken out before the option itself; removing the
    // option first would shift the value's index down by one.
    const qsizetype opcao = args.indexOf(QStringLiteral("--nra"));
    if (opcao >= 0) {
        if (opcao + 1 >= args.size())
            return Uso(UsoAbrir);
        nra = args.takeAt(opcao + 1);
        args.removeAt(opcao);
    }
    // After --nra is removed, exactly three arguments must remain, in order: the envelope, the
    // component name and the destination folder.
    if (args.size() != 3)
        return Uso(UsoAbrir);
    const QString pasta = QFileInfo(args[2]).absoluteFilePath();
    // mkpath also creates any missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        return Recusado(QStringLiteral("0489"), QStringLiteral("a pasta não pode ser criada: ") + pasta);
    // nra stays empty when --nra was not given.
    if (!ExtrairDoEnvelope(QFileInfo(args[0]).absoluteFilePath(), nra, args[1], pasta))
        return Recusado(UltimoCodigoEnvelope(), UltimoMotivoEnvelope());
    Saida() << "Componente extraído: " << QDir(pasta).filePath(args[1]) << '\n';
    return 0;
}

// The components are copied to a work folder beside the envelope, because sealing deletes them.
int Criar(const QStringList &argumentos)
{
    TParesEnvelope pares;
    QStringList componentes;
    // Every argument other than --par and its value is a component. The first component taken is
    // the output path.
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] != QLatin1String("--par")) {
            componentes << argumentos[i];
            continue;
        }
        // A --par at the very end yields an empty pair, whose index of -1 leads to the usage
        // error. The check igual <= 0 also rejects "=x", which has an empty key. "A=B=C" splits at
        // the first '=' into key A and value B=C.
        const QString par = i + 1 < argumentos.size() ? argumentos[++i] : QString();
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual <= 0)
            return Uso(UsoCriar);
        pares.push_back({par.left(igual), par.mid(igual + 1)});
    }
    // At least two are needed: the output path plus one component to seal.
    if (componentes.size() < 2)
        return Uso(UsoCriar);
    const QFileInfo saida(componentes.takeFirst());
    if (!saida.dir().exists())
        return Recusado(QStringLiteral("0491"), QStringLiteral("a pasta não existe: ") + saida.absolutePath());
    // The work folder is created in the output's own folder, and the QTemporaryDir removes it with
    // its contents when Criar returns.
    QTemporaryDir trabalho(saida.absolutePath() + QStringLiteral("/.envelope-XXXXXX"));
    if (!trabalho.isValid())
        return Recusado(QStringLiteral("0489"), trabalho.errorString());
    QStringList nomes;
    for (const QString &componente : componentes) {
        const QFileInfo arquivo(componente);
        if (!arquivo.isFile())
            return Recusado(QStringLiteral("0489"), QStringLiteral("o componente não existe: ") + componente);
        // Components are copied under their file name only, so two files with the same name from
        // different folders would collide; the second one is refused.
        if (nomes.contains(arquivo.fileName()))
            return Recusado(QStringLiteral("0489"),
                            QStringLiteral("dois componentes com o nome ") + arquivo.fileName());
        if (!QFile::copy(arquivo.absoluteFilePath(), trabalho.filePath(arquivo.fileName())))
            return Recusado(QStringLiteral("0489"), QStringLiteral("o componente não pode ser copiado: ") + componente);
        nomes << arquivo.fileName();
    }
    // The envelope is written inside the work folder under the output's file name, from the copied
    // components listed in nomes.
    if (!CriarEnvelope(trabalho.path(), saida.fileName(), pares, nomes))
        return Recusado(UltimoCodigoEnvelope(), UltimoMotivoEnvelope());
    // The sealed file is then moved from the work folder to the requested output path.
    if (!TUtilitarios::SubstituirArquivo(trabalho.filePath(saida.fileName()), saida.absoluteFilePath()))
        return Recusado(QStringLiteral("0491"),
                        QStringLiteral("o envelope não pode ser gravado em ") + saida.absoluteFilePath());
    Saida() << "Envelope criado: " << saida.absoluteFilePath() << '\n';
    return 0;
}

const TRegistro registroVerificar({QStringLiteral("envelope verificar"),
                                   QStringLiteral("ARQUIVO: se o selo confere, componentes e propriedades do selo"),
                                   Verificar});
const TRegistro registroAbrir({QStringLiteral("envelope abrir"),
                               QStringLiteral("ARQUIVO COMPONENTE PASTA [--nra ID]: extrai um componente"), Abrir});
const TRegistro registroCriar({QStringLiteral("envelope criar"),
                               QStringLiteral("SAIDA COMPONENTE... [--par CHAVE=VALOR]...: sela os arquivos"), Criar});

} // namespace
} // namespace Comandos
