// Loading the bank's processed-guides answer of a large collection against the least work it must
// do: the answer checked and stored (A), against the rows it stored written through the same
// database layer with prepared statements (B).
//
//   retorno [--vinculos N] [--empresas N] [--perfil]
//
// The register is synthetic (GeradorCadastro), 10,000 bonds under 200 employers by default, made
// participating and computable as for the closing benchmark, then closed (untimed): its sealed
// guide file is opened and turned into the bank's answer (each employer record given bank, agency,
// settlement and processing dates); its parties are first given what the bank's checks ask. A copy
// of the database is kept as it is before the load. A is the whole load of the answer (reading, the
// bank's checks, the store). B writes, on that copy, in one transaction, the same rows the load
// wrote, read back after it: one prepared statement per statement shape, run for every row with its
// values bound (each employer guide's UPDATE of the bank's data, each worker guide's UPDATE of all
// its columns, each bond's UPDATE of its state by its key, the file's employers' processing date
// and its registry entry). The last line of the output is "retorno ratio R (A s vs B s)"; the goal
// is R <= 3. With --perfil the load's statements are listed by shape with the time they took.

#include "GeradorCadastro.h"
#include "OpcoesPrograma.h"
#include "PerfilBanco.h"
#include "RecolhimentoSintetico.h"
#include "unArvore.h"
#include "unBancoGravador.h"
#include "unChaveVinculo.h"
#include "unEnvelope.h"
#include "unExcecoes.h"
#include "unFechamento.h"
#include "unMovimento.h"
#include "unNegocio.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTArqRescisorio.h"
#include "unTArqRetornoGuia.h"
#include "unTDBUtils.h"
#include "unTexto1252.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <iostream>

namespace
{

constexpr double kMetaRazao = 3.0;

bool LerTamanho(int argc, char **argv, TTamanhoCadastro &tamanho, bool &perfil)
{
    const TOpcoesPrograma programa{
        {{QStringLiteral("--perfil"), &perfil}},
        {},
        {{QStringLiteral("--vinculos"), &tamanho.vinculos}, {QStringLiteral("--empresas"), &tamanho.empresas}}};
    return programa.Ler(argc, argv);
}

// The closing's guide file, taken out of its envelope, as the bank answers it.
QString RespostaDoBanco(const QString &envelope, const QString &identificador, const QString &pasta)
{
    if (!ExtrairDoEnvelope(envelope, identificador, TArqRescisorio::NomeComponente(), pasta))
        throw EErro(QStringLiteral("o envelope não abriu: ") + UltimoMotivoEnvelope());
    const QString caminho = QDir(pasta).filePath(TArqRescisorio::NomeComponente());
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("não foi possível ler ") + caminho);
    QStringList linhas = Texto1252::DividirLinhas(Texto1252::Decodificar(arquivo.readAll()));
    arquivo.close();
    for (QString &linha : linhas)
        if (linha.startsWith(QLatin1String("10")))
            linha.replace(260, 24, QStringLiteral("104012341607202417072024"));
    const QString resposta = QDir(pasta).filePath(QStringLiteral("RETORNO.KD"));
    QFile saida(resposta);
    if (!saida.open(QIODevice::WriteOnly))
        throw EErro(QStringLiteral("não foi possível gravar ") + resposta);
    saida.write(Texto1252::Codificar(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return resposta;
}

// One prepared statement and the values of each row it runs for.
struct TLote {
    QString sql;
    QVector<QVector<QVariant>> linhas;
};

// One UPDATE per row of the query, as one prepared statement: every column but the key set to a
// parameter, the key as the condition; the row's values bound in that order.
TLote Atualizacoes(TDBUtils &banco, const QString &tabela, const QString &consulta, int colunasChave)
{
    const TResultadoPtr r = banco.OpenQuery(consulta);
    const QStringList &colunas = r->Colunas();
    QStringList atribuicoes;
    QStringList chave;
    for (int i = 0; i < colunas.size(); ++i)
        (i < colunasChave ? chave : atribuicoes) << colunas[i] + QStringLiteral(" = ?");
    TLote lote{QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + atribuicoes.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ") + chave.join(QStringLiteral(" AND ")),
               {}};
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const QVector<QVariant> linha = r->Linha();
        lote.linhas.push_back(linha.mid(colunasChave) + linha.mid(0, colunasChave));
    }
    return lote;
}

// The processed bonds' state by their key.
TLote Estados(TDBUtils &banco)
{
    TLote lote{QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ") +
                   TChaveVinculo::CondicaoParametros(),
               {}};
    const TResultadoPtr r = banco.OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM "
                       "SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        lote.linhas.push_back(QVector<QVariant>{3} + TChaveVinculo::DaLinha(*r).Parametros());
    return lote;
}

// The rows the load wrote, read back after it, as the prepared statements that write them.
QVector<TLote> Comandos(TDBUtils &banco, const QString &identificador)
{
    QVector<TLote> lotes;
    lotes << Atualizacoes(banco, QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
                          QStringLiteral("SELECT CO_BARRAS, NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, DT_QUITACAO, "
                                         "DT_PROCESSAMENTO FROM SFGTBG08_GUIA_TOTALIZADORA"),
                          1);
    // The worker guides' key is their first four columns.
    lotes << Atualizacoes(banco, QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),
                          QStringLiteral("SELECT * FROM SFGTBG09_GUIA_INDIVIDUAL"), 4);
    lotes << Estados(banco);
    lotes << TLote{QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = ? WHERE "
                                  "NU_IDENTIFICADOR_ARQUIVO = ?"),
                   {{QDate(2024, 7, 17), identificador}}};
    lotes << TLote{
        QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET IC_ARQUIVO_VALIDO = ? WHERE NU_IDENTIFICADOR_ARQUIVO = ?"),
        {{QStringLiteral("S"), identificador}}};
    return lotes;
}

qsizetype Linhas(const QVector<TLote> &lotes)
{
    qsizetype n = 0;
    for (const TLote &lote : lotes)
        n += lote.linhas.size();
    return n;
}

// The synthetic register's parties are meant to be read, not sent: they are given, untimed, what
// the bank's checks of the answer ask (plain names and addresses, a telephone, a CNAE and an FPAS
// of the reference tables, the worker's work card and sex, the bond's vacancy flag).
void PrepararPartes(TDBUtils &banco)
{
    TTransacao transacao(banco);
    banco.ExecSql(QStringLiteral(
        "UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'EMPRESA SINTETICA LTDA', DE_LOGRADOURO = 'RUA DAS FLORES "
        "100', NO_LOCALIDADE = 'SAO PAULO', NU_TELEFONE = 33334444, NU_IBGE = 111301, NU_INSS = 515, "
        "NO_CONTATO = 'MARIA SOUZA', CO_ENDERECO_VIRTUAL_CONTATO = 'contato@exemplo.com.br'"));
    banco.ExecSql(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'JOSE DA SILVA', NU_CTPS = '1234567', "
                                 "NU_SERIE_CTPS = '12345', IC_SEXO = '1'"));
    banco.ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'N'"));
    transacao.Confirmar();
}

double Reexecutar(TDBUtils &banco, const QVector<TLote> &lotes)
{
    QElapsedTimer relogio;
    relogio.start();
    TTransacao transacao(banco);
    for (const TLote &lote : lotes)
        banco.ExecSqlLote(lote.sql, lote.linhas);
    transacao.Confirmar();
    return relogio.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("TORV_BANCO");
    QCoreApplication app(argc, argv);
    TTamanhoCadastro tamanho;
    bool perfil = false;
    if (!LerTamanho(argc, argv, tamanho, perfil)) {
        std::cerr << "uso: retorno [--vinculos N] [--empresas N] [--perfil]\n";
        return 2;
    }
    auto cadastro = TCadastroSintetico::Criar("retorno", QStringLiteral(TORV_BANCO_MODELO), tamanho);
    if (!cadastro)
        return 1;
    QFile::copy(QStringLiteral(TORV_ZEVSELO), cadastro->Pasta() + QStringLiteral("/libzevselo.so"));
    InstalarSelagem(&TSelagemEnvelope::Padrao());

    QTemporaryDir trabalho;
    const QString antes = trabalho.path() + QStringLiteral("/antes");
    double carga = -1;
    double comandos = -1;
    try {
        PrepararPartes(*BancoDados());
        PrepararRecolhimento(*BancoDados());
        TArvore arvore;
        arvore.Preencher();
        TMovimento movimento;
        if (!movimento.ValidarFechamento(arvore))
            throw EErro(QStringLiteral("a validação do fechamento terminou com ") + movimento.Mensagem);
        TGeracaoRescisorio geracao;
        geracao.Destino = cadastro->Pasta() + QStringLiteral("/GuiaTORV.KDF");
        TAcompanhamento ninguem;
        if (!geracao.Executar(ninguem))
            throw EErro(QStringLiteral("o fechamento terminou com ") + geracao.Mensagem);
        const QString resposta = RespostaDoBanco(geracao.Destino, geracao.Identificador, trabalho.path());

        // The database as it is before the load.
        GeradorCadastro::Fechar();
        if (!GeradorCadastro::PrepararPasta(antes, cadastro->Pasta() + QStringLiteral("/BD/TORV.FDB"), nullptr) ||
            !GeradorCadastro::Abrir(cadastro->Pasta()))
            throw EErro(QStringLiteral("não foi possível copiar a base"));

        TDBUtils *real = BancoDados();
        TBancoGravador gravador(*real);
        if (perfil)
            DefinirBancoDados(&gravador);
        TRetornoGuia retorno;
        retorno.Arquivo = resposta;
        QElapsedTimer relogio;
        relogio.start();
        const bool ok = retorno.Executar(ninguem);
        carga = relogio.nsecsElapsed() / 1e9;
        DefinirBancoDados(real);
        if (!ok) {
            const TResultadoPtr achados = real->OpenQuery(QStringLiteral(
                "SELECT COUNT(*), NU_MENSAGEM, MIN(DE_CONTEUDO_CAMPO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                "WHERE NU_ARQUIVO = 5 GROUP BY NU_MENSAGEM"));
            for (achados->Primeiro(); !achados->Fim(); achados->Proximo())
                std::cerr << "  " << achados->Campo(0).AsString().toStdString() << "x "
                          << achados->Campo(1).AsString().toStdString() << ' '
                          << achados->Campo(2).AsString().toStdString() << '\n';
            throw EErro(QStringLiteral("a carga terminou com ") + retorno.MensagemArquivo);
        }
        if (perfil)
            PerfilBanco::Mostrar(gravador);
        std::cout << "arquivo " << retorno.Identificador.toStdString() << ": " << retorno.GuiasEmpresa
                  << " guias completadas, " << retorno.GuiasTrabalhador << " guias de trabalhadores, "
                  << retorno.VinculosProcessados << " vínculos processados" << std::endl;

        // The rows the load wrote, replayed on the copy from before it.
        const QVector<TLote> lotes = Comandos(*real, geracao.Identificador);
        GeradorCadastro::Fechar();
        if (!GeradorCadastro::Abrir(antes))
            return 1;
        comandos = Reexecutar(*BancoDados(), lotes);
        std::cout << "linhas gravadas pela carga: " << Linhas(lotes) << " em " << lotes.size()
                  << " comandos preparados, " << Segundos(comandos).toStdString() << " s" << std::endl;
        GeradorCadastro::Fechar();
    } catch (const std::exception &erro) {
        std::cerr << "retorno: " << erro.what() << '\n';
        return 1;
    }
    InstalarSelagem(nullptr);
    cadastro.reset();

    const double razao = carga / comandos;
    std::cout << "carga: " << Segundos(carga).toStdString() << " s (meta: até " << kMetaRazao
              << "x as linhas gravadas em comandos preparados)" << std::endl;
    std::cout << "retorno ratio " << QString::number(razao, 'f', 2).toStdString() << " ("
              << Segundos(carga).toStdString() << " s vs " << Segundos(comandos).toStdString() << " s)" << std::endl;
    return 0;
}
