#include "BaseTeste.h"

#include "unPastas.h"
#include "unSistema.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

int TDialogosGravados::Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes)
{
    mensagens.push_back({texto, tipo, botaoPadrao, botoes});
    if (!respostas.isEmpty())
        return respostas.takeFirst();
    return RespostaPadrao(botaoPadrao, botoes);
}

void TDialogosGravados::CaixaErroSistema(const QString &texto, const QString &titulo)
{
    caixasSistema << titulo + QLatin1Char('|') + texto;
}

void TBaseTeste::PrepararPasta(const QString &pasta, const QStringList &linhasIni)
{
    QDir().mkpath(pasta + QStringLiteral("/BD"));
    const QString destino = pasta + QStringLiteral("/BD/TORV.FDB");
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_BANCO_MODELO), destino)) << "sem a base modelo " << TORV_BANCO_MODELO;
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    QFile ini(pasta + QStringLiteral("/TORC.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream saida(&ini);
    for (const QString &linha : linhasIni)
        saida << linha << '\n';
}

void TBaseTeste::SetUp()
{
    ASSERT_TRUE(m_pasta.isValid());
    InstalarDialogos(&dialogos);
    PrepararPasta(Pasta());
    Pastas::DefinirPrograma(Pasta());
    Sistema::DefinirFormatos();
    ASSERT_TRUE(Sistema::AbrirBaseDados()) << dialogos.caixasSistema.join(QLatin1Char('\n')).toStdString();
}

void TBaseTeste::TearDown()
{
    Sistema::FecharBaseDados();
    Pastas::DefinirPrograma(QString());
    InstalarDialogos(nullptr);
}

TDBUtils &TBaseTeste::Banco() const
{
    return *BancoDados();
}

void TBaseTeste::Executar(const QString &sql) const
{
    Banco().ExecSql(sql);
}

qint64 TBaseTeste::Contar(const QString &tabelaCondicao) const
{
    return Banco()
        .OpenQuery(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM ") + tabelaCondicao)
        ->Campo(QStringLiteral("QUANTIDADE"))
        .AsInteger();
}

QStringList TBaseTeste::AchadosDoArquivo(int tipoArquivo) const
{
    QStringList achados;
    const TResultadoPtr r =
        Banco().OpenQuery(QStringLiteral("SELECT NU_LINHA_ERRO, NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                         "WHERE NU_ARQUIVO = %1 ORDER BY NU_LINHA_ERRO, NU_MENSAGEM")
                              .arg(tipoArquivo));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        achados << QStringLiteral("%1:%2").arg(r->Campo(0).AsInteger()).arg(r->Campo(1).AsInteger());
    return achados;
}
