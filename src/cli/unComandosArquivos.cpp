// torvcli arquivos: the files generated for the bank with the bank's answer, and what one file
// carried, as the generated-files window lists them.
#include "unComandos.h"

#include "unCsv.h"

#include "unArquivosGerados.h"
#include "unDesenhoRelatorio.h"
#include "unProtocolo.h"
#include "unRelatorioArquivosGerados.h"
#include "unUtilitarios.h"

#include <QFileInfo>

namespace Comandos
{
namespace
{

namespace A = ArquivosGerados;
using U = TUtilitarios;

// Prepended to every message code the generated-files functions return before it is handed to
// Recusado.
const QString kPrefixo = QStringLiteral("AE");
const char *const kUso = "Uso: torvcli arquivos [--arquivo IDENTIFICADOR | --csv]\n";
const char *const kUsoSalvar = "Uso: torvcli arquivos salvar --arquivo IDENTIFICADOR --saida ARQUIVO\n";
const char *const kUsoRelatorio =
    "Uso: torvcli arquivos relatorio [--arquivo IDENTIFICADOR] [--empresa INSCRICAO] --pdf ARQUIVO\n";

QString Situacao(const TArquivoGerado &a)
{
    const QString situacao = a.Situacao();
    // An empty situation means the bank has not answered the file yet.
    return situacao.isEmpty() ? QStringLiteral("sem resposta") : situacao;
}

int Detalhar(const QString &identificador)
{
    TArquivoGerado arquivo;
    QString mensagem;
    if (!A::Localizar(identificador, arquivo, mensagem))
        return Recusado(kPrefixo + mensagem);
    Saida() << "Arquivo: " << arquivo.NomeArquivo << '\n'
            << "Tipo: " << arquivo.DescricaoTipo << '\n'
            << "Data de Geração: " << A::FormatarGeracao(arquivo.DataGeracao) << '\n'
            << "Protocolo: " << arquivo.Protocolo << '\n'
            << "Situação: " << Situacao(arquivo) << '\n';
    QList<TEmpresaComTrabalhadores> empresas;
    if (!A::ListarCompleto(identificador, 0, TOrdemArquivo{}, empresas, mensagem))
        return Recusado(kPrefixo + mensagem);
    // A file without employers is refused with 0297 only after its header lines have been printed.
    if (empresas.isEmpty())
        return Recusado(kPrefixo + QStringLiteral("0297"));
    for (const TEmpresaComTrabalhadores &empresa : std::as_const(empresas)) {
        const TEmpresaArquivo &e = empresa.Empresa;
        Saida() << A::FormatarInscricao(e.TipoInscricao, e.Inscricao) << '\t' << e.RazaoSocial << '\t'
                << U::FormatarMoeda(e.Total) << '\t' << e.CodigoBarras << '\t'
                << (Datas::Vazia(e.DataRecolhimento)
                        ? QString()
                        : Datas::Formatar(e.DataRecolhimento, QStringLiteral("dd/MM/yyyy")))
                << '\n';
        // In a resend file only the employer line is printed, without its workers.
        if (arquivo.TipoArquivo == A::TipoReenvio)
            continue;
        for (const TTrabalhadorArquivo &t : empresa.Trabalhadores)
            Saida() << "  " << U::FormatarPIS(QString::number(t.PIS)) << '\t' << t.Nome << '\t'
                    << Datas::Formatar(t.Admissao, QStringLiteral("dd/MM/yyyy")) << '\t' << U::FormatarMoeda(t.Total)
                    << '\n';
    }
    return 0;
}

int ListarCsv(const QList<TArquivoGerado> &arquivos)
{
    TCsv tabela({QStringLiteral("Identificador"), QStringLiteral("Tipo"), QStringLiteral("Data de Geração"),
                 QStringLiteral("Arquivo"), QStringLiteral("Protocolo"), QStringLiteral("Situação")});
    for (const TArquivoGerado &a : arquivos)
        tabela.AdicionarLinha({a.Identificador, a.DescricaoTipo, A::FormatarGeracao(a.DataGeracao), a.NomeArquivo,
                               a.Protocolo, Situacao(a)});
    return SaidaCsv(tabela);
}

int Listar(const QStringList &entrada)
{
    QStringList argumentos = entrada;
    const bool csv = RetirarOpcao(argumentos, QStringLiteral("--csv"));
    // The detail view needs no --csv, exactly --arquivo and a valid identifier; any other leftover
    // argument, an invalid identifier included, falls through to the usage error.
    if (!csv && argumentos.size() == 2 && argumentos[0] == QLatin1String("--arquivo") &&
        TProtocolo::IdentificadorValido(argumentos[1].trimmed()))
        return Detalhar(argumentos[1].trimmed());
    if (!argumentos.isEmpty()) {
        Erro() << kUso;
        return 2;
    }
    QList<TArquivoGerado> arquivos;
    QString mensagem;
    if (!A::Listar(arquivos, mensagem))
        return Recusado(kPrefixo + mensagem);
    // An empty list is refused before the CSV branch, so a CSV with only its header is never
    // printed.
    if (arquivos.isEmpty())
        return Recusado(kPrefixo + QStringLiteral("0310"));
    if (csv)
        return ListarCsv(arquivos);
    for (const TArquivoGerado &a : std::as_const(arquivos))
        Saida() << a.Identificador << '\t' << a.DescricaoTipo << '\t' << A::FormatarGeracao(a.DataGeracao) << '\t'
                << a.NomeArquivo << '\t' << (a.Protocolo.isEmpty() ? QStringLiteral("-") : a.Protocolo) << '\t'
                << Situacao(a) << '\n';
    Saida() << "Arquivos: " << arquivos.size() << '\n';
    return 0;
}

// The newest file the window lists; empty, after saying why, when there is none.
QString UltimoArquivo()
{
    QList<TArquivoGerado> arquivos;
    QString mensagem;
    if (!A::Listar(arquivos, mensagem)) {
        Recusado(kPrefixo + mensagem);
        return QString();
    }
    // Picks the latest generation date, breaking ties by the larger identifier; only an empty list
    // leaves the result at the end.
    const auto ultimo = std::max_element(arquivos.cbegin(), arquivos.cend(), [](const auto &a, const auto &b) {
        return std::pair(a.DataGeracao, a.Identificador) < std::pair(b.DataGeracao, b.Identificador);
    });
    if (ultimo == arquivos.cend()) {
        Recusado(kPrefixo + QStringLiteral("0310"));
        return QString();
    }
    return ultimo->Identificador;
}

int Relatorio(const QStringList &argumentos)
{
    QString identificador;
    QString pdf;
    qint64 inscricao = 0;
    // Reads option-value pairs, each option accepted once; a repeated, unknown or invalid option
    // sets inscricao to -1 as a failure mark for the check below. For example "--pdf a.pdf --pdf
    // b.pdf" keeps a.pdf, then sets -1 and exits 2. An odd count leaves the last argument unread,
    // which the parity test catches.
    for (qsizetype i = 0; i + 1 < argumentos.size(); i += 2) {
        const QString &opcao = argumentos[i];
        const QString valor = argumentos[i + 1].trimmed();
        if (opcao == QLatin1String("--arquivo") && identificador.isEmpty() && TProtocolo::IdentificadorValido(valor))
            identificador = valor;
        else if (opcao == QLatin1String("--pdf") && pdf.isEmpty() && !valor.isEmpty())
            pdf = valor;
        else if (opcao == QLatin1String("--empresa") && inscricao == 0 && U::ExtrairDigitos(valor).size() <= 14)
            inscricao = U::ExtrairDigitos(valor).toLongLong();
        else
            inscricao = -1;
    }
    if (pdf.isEmpty() || inscricao < 0 || argumentos.size() % 2 != 0) {
        Erro() << kUsoRelatorio;
        return 2;
    }
    // Without --arquivo the newest file is used; an empty result means UltimoArquivo has already
    // printed the refusal, hence the bare exit 1.
    if (identificador.isEmpty())
        identificador = UltimoArquivo();
    if (identificador.isEmpty())
        return 1;
    const TRelatorio relatorio = RelatorioArquivoGerado(identificador, inscricao);
    // Every employer makes a group (or, in a resend request, a row of one).
    if (relatorio.Grupos.isEmpty())
        return Recusado(kPrefixo + QStringLiteral("0297"));
    const QString arquivo = QFileInfo(pdf).absoluteFilePath();
    if (!GravarPdf(relatorio, arquivo)) {
        Erro() << "Não foi possível gravar " << arquivo << '\n';
        return 1;
    }
    Saida() << "Relatório do arquivo " << identificador << " gravado em " << arquivo << '\n';
    return 0;
}

// Seals the guide file again from its stored lines under the given name, as the window's "save
// again" does, and registers that name.
int Salvar(const QStringList &argumentos)
{
    QString identificador;
    QString saida;
    // Unlike Relatorio, unknown or invalid options are ignored here and a repeated option keeps
    // its last value; the check below demands both values and exactly four arguments.
    for (qsizetype i = 0; i + 1 < argumentos.size(); i += 2) {
        const QString valor = argumentos[i + 1].trimmed();
        if (argumentos[i] == QLatin1String("--arquivo") && TProtocolo::IdentificadorValido(valor))
            identificador = valor;
        else if (argumentos[i] == QLatin1String("--saida") && !valor.isEmpty())
            saida = QFileInfo(valor).absoluteFilePath();
    }
    if (identificador.isEmpty() || saida.isEmpty() || argumentos.size() != 4) {
        Erro() << kUsoSalvar;
        return 2;
    }
    const TOperacaoArquivo salvo = A::SalvarNovamente(identificador, saida);
    if (!salvo.Ok)
        return Recusado(kPrefixo + salvo.Mensagem);
    Saida() << "Arquivo " << identificador << " gravado em " << salvo.NomeArquivo << '\n';
    return 0;
}

// Registration order does not matter against "arquivos": Encontrar prefers the longer name
// whatever its position in the table.
const TRegistro registroSalvar({QStringLiteral("arquivos salvar"),
                                QStringLiteral("--arquivo IDENTIFICADOR --saida ARQUIVO: grava de novo, selado, o "
                                               "arquivo rescisório a partir das linhas registradas e registra o nome"),
                                Salvar});

const TRegistro registroRelatorio(
    {QStringLiteral("arquivos relatorio"),
     QStringLiteral("[--arquivo IDENTIFICADOR] [--empresa INSCRICAO] --pdf ARQUIVO: grava em PDF a relação de um "
                    "arquivo gerado (o mais recente, sem --arquivo): guias enviadas, reenvio ou solicitação de saldo"),
     Relatorio});
// Only the report draws, so only its name is registered for the graphical application; listing and
// saving run without it.
const TRegistroDesenho desenhoRelatorio(QStringLiteral("arquivos relatorio"));

const TRegistro
    registro({QStringLiteral("arquivos"),
              QStringLiteral("[--arquivo IDENTIFICADOR | --csv]: os arquivos gerados para envio à NOLVA com a "
                             "situação de cada um (Atendido, Rejeitado, sem resposta), ou as empresas e "
                             "os trabalhadores de um arquivo"),
              Listar});

} // namespace
} // namespace Comandos
