-- ==== DescribeDropSubs
-- *** WARNING ******************************************************************************
--     This script will remove the replication functionality from your database.
--     Replication may be a critical process and removal may affect other systems and users.
--     Make backups and ensure you understand the outcomes before proceeding.
-- ******************************************************************************************

EXEC sp_dropsubscription @publication = N'P''ub', @article = N'all', @subscriber=N'all';
EXEC sp_dropsubscription @publication = N'Orders', @article = N'all', @subscriber=N'all';
GO

-- ==== DescribeDropArticles
-- *** WARNING ******************************************************************************
--     This script will remove the replication functionality from your database.
--     Replication may be a critical process and removal may affect other systems and users.
--     Make backups and ensure you understand the outcomes before proceeding.
-- ******************************************************************************************

EXEC sp_dropsubscription @publication = N'P''ub', @article = N'all', @subscriber=N'all';
EXEC sp_dropsubscription @publication = N'Orders', @article = N'all', @subscriber=N'all';
GO

EXEC sp_droparticle @publication = N'P''ub',
                    @article = N'a]b', 
                    @force_invalidate_snapshot=1;
GO

EXEC sp_droparticle @publication = N'Orders',
                    @article = N'a"b', 
                    @force_invalidate_snapshot=1;
GO

-- ==== DescribeCreateArticles
-- *** EXPERIMENTAL ***
-- This script will add the published article(s) and subscription(s) back to your database
-- In some cases login information, specifically a password must be added to this script
-- Passwords are sent to SQL Server unencrypted. In this case we recommend using an encrypted connection

-- Run the drop script in the query tab to the left of this tab. Then perform your schema compare and sync
-- When finished run this script.

EXEC sp_addarticle @publication = N'P''ub',
                   @article = N'a]b',
                   @source_owner = N'o''w',
                   @source_object = N'a]b',
                   @destination_table = N'a]b',
                   @destination_owner = N'dbo',
                   @type = N'logbased',
                   @pre_creation_cmd = N'drop',
                   @schema_option = 0x00000000080350DF,
                   @ins_cmd = N'CALL sp_MSins_dboa''b',
                   @force_invalidate_snapshot = 1,
                   @status = 24,
                   @vertical_partition = N'true',
                   @identityrangemanagementoption = N'auto',
                   @pub_identity_range = 10000,
                   @identity_range = 5000000000,
                   @threshold = 80;

EXEC sp_addarticle @publication = N'Orders',
                   @article = N'a"b',
                   @source_owner = N'dbo',
                   @source_object = N'a"b',
                   @destination_table = N'a"b',
                   @destination_owner = N'dbo',
                   @type = N'proc exec',
                   @creation_script = N'C:\rep\it''s.sch',
                   @pre_creation_cmd = N'drop',
                   @schema_option = 0x00000000080350DF,
                   @force_invalidate_snapshot = 1,
                   @identityrangemanagementoption = N'manual';

GO

-- ==== DescribeCreateSubs
EXEC sp_addsubscription @publication = N'P''ub',
                        @subscriber=N'SUB''1',
                        @destination_db = N'Shop''Copy',
                        @subscription_type = N'Push',
                        @sync_type = N'automatic',
                        @article = N'all',
                        @update_mode = N'read only';

GO

EXEC sp_addpushsubscription_agent @publication = N'P''ub',
                                  @subscriber = N'SUB''1',
                                  @subscriber_db = N'Shop''Copy',
                                  @subscriber_security_mode = 0,
                                  @subscriber_login = N'rep''user',
                                  @subscriber_password = N'<YOUR PASSWORD>',
                                  @job_login = N'DOM\agent',
                                  @job_password = N'<YOUR PASSWORD>',
                                  @frequency_type = 64,
                                  @frequency_interval = 1,
                                  @frequency_relative_interval = 0,
                                  @frequency_recurrence_factor = 0,
                                  @frequency_subday = 4,
                                  @frequency_subday_interval = 5,
                                  @active_start_time_of_day = 0,
                                  @active_end_time_of_day = 235959,
                                  @active_start_date = 20260101,
                                  @active_end_date = 99991231,
                                  @dts_package_location = N'distributor';
GO

EXEC sp_addsubscription @publication = N'Orders',
                        @subscriber=N'SUB2',
                        @destination_db = N'Reports',
                        @subscription_type = N'Push',
                        @sync_type = N'none',
                        @article = N'all',
                        @update_mode = N'failover';

GO

EXEC sp_reinitsubscription @publication = N'P''ub', @subscriber=N'all', @invalidate_snapshot=1;
GO

EXEC sp_startpublication_snapshot @publication = N'P''ub';
GO

EXEC sp_reinitsubscription @publication = N'Orders', @subscriber=N'all', @invalidate_snapshot=1;
GO

EXEC sp_startpublication_snapshot @publication = N'Orders';
GO

-- ==== DescribeCreateAddAgent and DescribeCreateSPLink
EXEC sp_addpushsubscription_agent @publication = N'P''ub',
                                  @subscriber = N'SUB''1',
                                  @subscriber_db = N'Shop''Copy',
                                  @subscriber_security_mode = 0,
                                  @subscriber_login = N'rep''user',
                                  @subscriber_password = N'<YOUR PASSWORD>',
                                  @job_login = N'DOM\agent',
                                  @job_password = N'<YOUR PASSWORD>',
                                  @frequency_type = 64,
                                  @frequency_interval = 1,
                                  @frequency_relative_interval = 0,
                                  @frequency_recurrence_factor = 0,
                                  @frequency_subday = 4,
                                  @frequency_subday_interval = 5,
                                  @active_start_time_of_day = 0,
                                  @active_end_time_of_day = 235959,
                                  @active_start_date = 20260101,
                                  @active_end_date = 99991231,
                                  @dts_package_location = N'distributor';
GO

EXEC sp_link_publication @publisher = N'pub''srv',
                         @publication = N'P''ub',
                         @publisher_db = N'Shop',
                         @security_mode = 1;
GO

