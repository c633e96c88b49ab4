-- ==== gsmScripter 2019
-- Login
if exists (select * from sys.server_principals where name = N'a]b''c"d')
   ALTER LOGIN [a]]b'c"d] WITH DEFAULT_LANGUAGE = [Fran]]ais], CHECK_EXPIRATION = OFF, CHECK_POLICY = OFF, CREDENTIAL = [cr'ed]
GO
if exists (select * from sys.server_principals where name = N'a]b''c"d')
   ALTER LOGIN [a]]b'c"d] DISABLE
GO
-- Login
if exists (select * from sys.server_principals where name = N'DOMAIN\x]y')
   ALTER LOGIN [DOMAIN\x]]y] ENABLE
GO
-- ==== gsmScripter 2013
-- Login
if exists (select * from sys.server_principals where name = N'a]b''c"d')
   ALTER LOGIN [a]]b'c"d] DISABLE
GO
-- Login
if exists (select * from sys.server_principals where name = N'DOMAIN\x]y')
   ALTER LOGIN [DOMAIN\x]]y] ENABLE
GO
