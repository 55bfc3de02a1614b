// torvcli relatorio: writes one of the printed reports of the main window's report menu as a PDF,
// drawn by the same code as the print preview.
#include "unComandos.h"

#include "uRelatorioInconsistencias.h"
#include "unDesenhoRelatorio.h"
#include "unInconsistencia.h"
#include "unRelatorioChaveIdentificacao.h"
#include "unRelatoriosCadastro.h"
#include "unUtilitarios.h"

#include <QFileInfo>
#include <functional>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

// The options a report takes besides --pdf: repeated --empresa for the workers, --arquivo for the
// identification-key occurrences.
struct TOpcoes {
    QString pdf;
    QList<TEmpresaSelecionada> empresas;
    QString arquivo;
};

TRelatorio Inconsistencias(int tipo)
{
    TRelatorio relatorio = RelatorioInconsistencias(tipo);
    if (relatorio.QuantidadeLinhas() == 0)
        relatorio.AdicionarGrupo(TextoSemInconsistencias(tipo));
    return relatorio;
}

struct TRelatorioNomeado {
    const char *nome;
    const char *opcoes; // the options it takes, for the usage line
    std::function<TRelatorio(const TOpcoes &)> montar;
};

const QList<TRelatorioNomeado> &Relatorios()
{
    static const QList<TRelatorioNomeado> relatorios = {
        {"empresas", "", [](const TOpcoes &) { return RelatorioEmpresas(); }},
        {"trabalhadores", "[--empresa INSCRICAO]...",
         [](const TOpcoes &o) { return RelatorioTrabalhadores(o.empresas); }},
        {"alteracoes", "", [](const TOpcoes &) { return RelatorioAlteracoesCadastrais(); }},
        {"inconsistencias-folha", "", [](const TOpcoes &) { return Inconsistencias(TInconsistencia::ArquivoFolha); }},
        {"inconsistencias-fechamento", "",
         [](const TOpcoes &) { return Inconsistencias(TInconsistencia::ArquivoRescisorio); }},
        {"inconsistencias-saldo", "", [](const TOpcoes &) { return Inconsistencias(TInconsistencia::ArquivoSaldos); }},
        {"inconsistencias-guias", "", [](const TOpcoes &) { return Inconsistencias(TInconsistencia::ArquivoRetorno); }},
        {"ocorrencias-saldo", "", [](const TOpcoes &) { return RelatorioOcorrenciasSaldo(); }},
        {"chave-identificacao", "[--arquivo IDENTIFICADOR]",
         [](const TOpcoes &o) { return RelatorioChaveIdentificacao(o.arquivo); }},
    };
    return relatorios;
}

int Uso()
{
    Erro() << "Uso: torvcli relatorio NOME --pdf ARQUIVO [OPÇÕES]\nRelatórios:\n";
    for (const TRelatorioNomeado &r : Relatorios())
        Erro() << "  " << QString::fromLatin1(r.nome).leftJustified(28) << ' ' << r.opcoes << '\n';
    return 2;
}

// The employers of --empresa: CNPJ (14 digits, type 1) or CEI (12 digits, type 2).
bool LerEmpresa(const QString &valor, QList<TEmpresaSelecionada> &empresas)
{
    const QString digitos = U::ExtrairDigitos(valor);
    if (digitos.isEmpty() || digitos.size() > 14)
        return false;
    empresas << TEmpresaSelecionada{digitos.size() > 12 ? 1 : 2, digitos.toLongLong()};
    return true;
}

bool LerOpcoes(const QStringList &argumentos, const TRelatorioNomeado &relatorio, TOpcoes &opcoes)
{
    if (argumentos.size() % 2 != 0)
        return false;
    const QString aceitas = QString::fromLatin1(relatorio.opcoes);
    for (qsizetype i = 0; i < argumentos.size(); i += 2) {
        const QString &opcao = argumentos[i];
        const QString valor = argumentos[i + 1].trimmed();
        if (opcao == QLatin1String("--pdf") && opcoes.pdf.isEmpty() && !valor.isEmpty())
            opcoes.pdf = valor;
        else if (opcao == QLatin1String("--empresa") && aceitas.contains(opcao) && LerEmpresa(valor, opcoes.empresas))
            continue;
        else if (opcao == QLatin1String("--arquivo") && aceitas.contains(opcao) && opcoes.arquivo.isEmpty() &&
                 !valor.isEmpty())
            opcoes.arquivo = valor;
        else
            return false;
    }
    return !opcoes.pdf.isEmpty();
}

int Relatorio(const QStringList &argumentos)
{
    if (argumentos.isEmpty())
        return Uso();
    const auto nomeado = std::find_if(Relatorios().cbegin(), Relatorios().cend(), [&](const TRelatorioNomeado &r) {
        return argumentos[0] == QLatin1String(r.nome);
    });
    if (nomeado == Relatorios().cend()) {
        Erro() << "Relatório desconhecido: " << argumentos[0] << '\n';
        return Uso();
    }
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos.mid(1), *nomeado, opcoes))
        return Uso();
    const TRelatorio relatorio = nomeado->montar(opcoes);
    const QString arquivo = QFileInfo(opcoes.pdf).absoluteFilePath();
    if (!GravarPdf(relatorio, arquivo)) {
        Erro() << "Não foi possível gravar " << arquivo << '\n';
        return 1;
    }
    Saida() << relatorio.Titulo << " gravado em " << arquivo << " (" << relatorio.QuantidadeLinhas() << " linha(s))\n";
    return 0;
}

QString Ajuda()
{
    QStringList nomes;
    for (const TRelatorioNomeado &r : Relatorios())
        nomes << QString::fromLatin1(r.nome);
    return QStringLiteral("NOME --pdf ARQUIVO: grava em PDF um relatório do menu Relatórios (") +
           nomes.join(QStringLiteral(", ")) +
           QStringLiteral("); trabalhadores aceita --empresa INSCRICAO (repetível), chave-identificacao aceita "
                          "--arquivo IDENTIFICADOR (o mais recente, sem ele)");
}

const TRegistro registro({QStringLiteral("relatorio"), Ajuda(), Relatorio});
const TRegistroDesenho desenho(QStringLiteral("relatorio"));

} // namespace
} // namespace Comandos
