#pragma once
// The MariaDB database the loader's tests build and the round trip's pairs start from: one of
// every column kind, engine, key and routine the loader reads.

#include <string>
#include <vector>

namespace orv::test {

inline const std::vector<std::string> kMySqlFixtureDdl = {
    "CREATE TABLE parent (id INT NOT NULL, code VARCHAR(20) NOT NULL, PRIMARY KEY (id, code)) "
    "ENGINE=InnoDB",
    "CREATE TABLE kinds ("
    " id INT AUTO_INCREMENT PRIMARY KEY,"
    " c_char CHAR(3) DEFAULT 'abc',"
    " c_quote VARCHAR(20) DEFAULT 'O''Neil',"
    " c_empty VARCHAR(5) DEFAULT '',"
    " c_text TEXT,"
    " c_dec DECIMAL(10,2) DEFAULT 0,"
    " c_small SMALLINT UNSIGNED DEFAULT 5,"
    " c_date DATE DEFAULT '2020-01-01',"
    " c_ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,"
    " c_dt DATETIME(3) DEFAULT CURRENT_TIMESTAMP(3),"
    " c_expr INT DEFAULT (1 + 2),"
    " c_enum ENUM('a','b') DEFAULT 'b',"
    " c_set SET('x','y'),"
    " c_json JSON,"
    " c_blob BLOB,"
    " c_geo GEOMETRY NOT NULL,"
    " c_bit BIT(3) DEFAULT b'101',"
    " c_gen_v INT AS (c_small * 2) VIRTUAL,"
    " c_gen_s VARCHAR(30) AS (CONCAT(c_quote, 'x''y')) STORED,"
    " c_hidden INT INVISIBLE DEFAULT 7,"
    " c_long LONGTEXT,"
    " UNIQUE KEY u (c_char),"
    " KEY k (c_quote(10) DESC),"
    " FULLTEXT KEY ft (c_text),"
    " SPATIAL KEY sp (c_geo),"
    " CONSTRAINT chk_dec CHECK (c_dec >= 0)"
    ") ENGINE=InnoDB COMMENT='kinds table'",
    "CREATE TABLE myisam_t (id INT, body TEXT, FULLTEXT KEY ft_body (body)) ENGINE=MyISAM",
    "CREATE TABLE aria_t (id INT PRIMARY KEY, name VARCHAR(10)) ENGINE=Aria "
    "DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci",
    "CREATE TABLE memory_t (id INT, KEY h (id) USING HASH) ENGINE=MEMORY",
    "CREATE TABLE more_kinds ("
    " b_bool TINYINT(1) DEFAULT 1,"
    " b_tiny TINYINT DEFAULT -1,"
    " b_medium MEDIUMINT UNSIGNED,"
    " b_big BIGINT UNSIGNED DEFAULT 18446744073709551615,"
    " b_float FLOAT DEFAULT 1.5,"
    " b_double DOUBLE,"
    " b_dec DECIMAL(5,0),"
    " b_year YEAR DEFAULT 2024,"
    " b_time TIME(2) DEFAULT '10:11:12.13',"
    " b_dt DATETIME DEFAULT '2001-02-03 04:05:06',"
    " b_now DATETIME DEFAULT NOW(),"
    " b_ts6 TIMESTAMP(6) NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),"
    " b_latin CHAR(2) CHARACTER SET latin1 COLLATE latin1_bin DEFAULT 'x',"
    " b_bin BINARY(4),"
    " b_varbin VARBINARY(8),"
    " b_tinytext TINYTEXT,"
    " b_mediumtext MEDIUMTEXT,"
    " b_tinyblob TINYBLOB,"
    " b_mediumblob MEDIUMBLOB,"
    " b_longblob LONGBLOB,"
    " b_set SET('x','y') DEFAULT 'x,y',"
    " b_str_expr VARCHAR(10) DEFAULT (concat('a','b')),"
    " b_uuid UUID,"
    " b_inet INET6,"
    " b_line LINESTRING,"
    " b_poly POLYGON,"
    " b_persist INT AS (b_tiny + 1) PERSISTENT,"
    " b_checked INT CHECK (b_checked > 0),"
    " UNIQUE KEY u_two (b_tiny, b_medium),"
    " FULLTEXT KEY ft_two (b_tinytext, b_mediumtext)"
    ") ENGINE=InnoDB",
    "CREATE TABLE parted (id INT NOT NULL, y INT NOT NULL) ENGINE=InnoDB "
    "PARTITION BY RANGE (y) SUBPARTITION BY HASH (id) SUBPARTITIONS 2 "
    "(PARTITION p0 VALUES LESS THAN (2000), PARTITION p1 VALUES LESS THAN MAXVALUE)",
    "CREATE TABLE child (id INT PRIMARY KEY, pid INT, pcode VARCHAR(20), a INT, b INT, c INT,"
    " CONSTRAINT fk_casc FOREIGN KEY (pid, pcode) REFERENCES parent (id, code)"
    "   ON DELETE CASCADE ON UPDATE RESTRICT,"
    " CONSTRAINT fk_null FOREIGN KEY (a) REFERENCES kinds (id) ON DELETE SET NULL"
    "   ON UPDATE NO ACTION,"
    " CONSTRAINT fk_plain FOREIGN KEY (b) REFERENCES kinds (id),"
    " CONSTRAINT fk_upd FOREIGN KEY (c) REFERENCES kinds (id) ON UPDATE SET NULL"
    "   ON DELETE NO ACTION) ENGINE=InnoDB",
    "CREATE PROCEDURE p1(IN x INT)\r\nBEGIN\r\n  SELECT x;\r\nEND",
    "CREATE PROCEDURE p2()\nBEGIN\n  SELECT 1;\nEND",
    "CREATE FUNCTION f1(a INT) RETURNS INT DETERMINISTIC RETURN a + 1",
    "CREATE FUNCTION f2(a INT) RETURNS INT DETERMINISTIC\r\nBEGIN\r\n  RETURN a * 2;\r\nEND",
    "CREATE TRIGGER trg_bi BEFORE INSERT ON child FOR EACH ROW SET NEW.c = 1",
    "CREATE TRIGGER trg_au AFTER UPDATE ON child FOR EACH ROW SET @x = 1",
    "CREATE VIEW v_cols (x, y) AS SELECT id, code FROM parent",
    "CREATE VIEW v_casc AS SELECT id FROM parent WHERE id > 0 WITH CASCADED CHECK OPTION",
    "CREATE VIEW v_local AS SELECT id FROM v_casc WITH LOCAL CHECK OPTION",
};

} // namespace orv::test
